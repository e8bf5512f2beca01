#pragma once
// Small builders shared by the scene files: objects with a rect, images, labels and
// buttons, and the art they show.
#include <functional>
#include <string>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

namespace scene {

// A press handler that calls `f` on the component while it lives.
template <class T, class F>
std::function<void()> Call(T* target, F f) {
    engine::Ref<T> ref(target);
    return [ref, f] {
        if (T* t = ref.get()) f(*t);
    };
}

// Art by name; null while the library lacks it, so the scene still builds.
engine::SpritePtr Sprite(const std::string& name);
engine::AudioClipPtr Clip(const std::string& name);

// An empty object with its rect: centre in the parent's space, size in canvas units.
engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size);
engine::Image* AddImage(engine::GameObject* obj, const std::string& sprite, engine::Color color = {});
engine::Text* AddText(engine::GameObject* obj, const std::string& text, int fontSize, engine::Color color = {1, 1, 1, 1});

engine::Image* ImageNode(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         const std::string& sprite, engine::Color color = {});
engine::Text* TextNode(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                       const std::string& text, int fontSize, engine::Color color = {1, 1, 1, 1});
// A button with its face image and, when `label` is not empty, a label as child 0
// (white with a dark outline).
engine::Button* ButtonNode(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                           const std::string& sprite, const std::string& label = "", int fontSize = 24);

// A dark panel that fills the canvas and swallows presses behind it, with a framed
// body in the middle. Returns the body; the panel is its parent.
engine::GameObject* PanelNode(engine::GameObject* canvas, const std::string& name, engine::Vec2 bodySize);

}  // namespace scene
