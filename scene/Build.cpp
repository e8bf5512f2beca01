/*
 * Builds the scene's objects in layers: Node makes a placed rect, AddImage and AddText put a
 * graphic on it, and ImageNode, TextNode, ButtonNode and PanelNode combine these. Art is looked up
 * by name through Sprite, sounds through Clip. The builders return raw pointers to what they made
 * under the given parent, so callers go on to set fields or add children.
 */
#include "scene/Build.h"

#include <map>

#include "engine/Scene.h"

#include "scene/GameScene.h"
#include "scene/art/Art.h"
#include "scene/art/SoundSynth.h"

namespace scene {

engine::SpritePtr Sprite(const std::string& name) { return art::BuildLibrary().Get(name); }

engine::AudioClipPtr Clip(const std::string& name) {
    // Made once and shared by every scene built in this process; each is synthesised
    // when it is first played aloud.
    static const std::map<std::string, engine::AudioClipPtr> clips = [] {
        std::map<std::string, engine::AudioClipPtr> out;
        for (const std::string& n : art::SoundNames()) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = n;
            clip->synth = std::make_shared<engine::ClipSynth>();
            // Copies the name, since this runs long after the loop's reference to it has ended.
            clip->synth->make = [n] { return art::SynthesizeSound(n).samples; };
            out[n] = std::move(clip);
        }
        return out;
    }();
    auto it = clips.find(name);
    // An unknown name gives null and adds nothing to the shared map.
    return it == clips.end() ? nullptr : it->second;
}

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* obj = parent->scene().Create(name, parent);
    obj->SetLocalPosition({pos.x, pos.y, 0});
    obj->sizeDelta = size;
    return obj;
}

engine::Image* AddImage(engine::GameObject* obj, const std::string& sprite, engine::Color color) {
    auto* image = obj->AddComponent<engine::Image>();
    // With no name the image keeps its default sprite and only the colour is set, as PanelNode
    // does for its dark backdrop.
    if (!sprite.empty()) image->sprite = Sprite(sprite);
    image->color = color;
    // Frames and buttons stretch at any size: their borders keep their own thickness.
    bool framed = sprite == "panel" || (sprite.rfind("button_", 0) == 0 && sprite != "button_round");
    // "button_green" matches the prefix at position 0 and is sliced; "button_round" is left out
    // and keeps the image's default type.
    if (framed) image->type = engine::Image::Type::Sliced;
    return image;
}

engine::Text* AddText(engine::GameObject* obj, const std::string& text, int fontSize, engine::Color color) {
    auto* label = obj->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

engine::Image* ImageNode(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         const std::string& sprite, engine::Color color) {
    return AddImage(Node(parent, name, pos, size), sprite, color);
}

engine::Text* TextNode(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                       const std::string& text, int fontSize, engine::Color color) {
    return AddText(Node(parent, name, pos, size), text, fontSize, color);
}

engine::Button* ButtonNode(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                           const std::string& sprite, const std::string& label, int fontSize) {
    engine::GameObject* obj = Node(parent, name, pos, size);
    AddImage(obj, sprite);
    auto* button = obj->AddComponent<engine::Button>();
    // Needs the image added just above: the lookup finds the button's own face.
    button->targetGraphic = obj->GetComponent<engine::Image>();
    // The label is inset by 6 units at each side and 4 at top and bottom: a 110 by 66 button gets
    // a 98 by 58 text rect. An empty label makes no child at all.
    if (!label.empty()) {
        // White on the light faces reads only with a dark rim round the glyphs.
        engine::Text* text = TextNode(obj, "Text", {0, 0}, {size.x - 12, size.y - 8}, label, fontSize);
        text->outline = {0.16f, 0.12f, 0.25f, 1};
    }
    return button;
}

engine::GameObject* PanelNode(engine::GameObject* canvas, const std::string& name, engine::Vec2 bodySize) {
    engine::GameObject* panel = Node(canvas, name, {0, 0}, {kCanvasWidth, kCanvasHeight});
    AddImage(panel, "", {0, 0, 0, 0.55f});
    engine::GameObject* body = Node(panel, "Body", {0, 0}, bodySize);
    AddImage(body, "panel");
    // The backdrop covers the whole canvas, so showing or hiding the panel means switching the
    // body's parent, not the body.
    return body;
}

}  // namespace scene
