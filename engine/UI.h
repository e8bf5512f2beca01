#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

struct PointerEvent {
    Vec2 position;  // canvas units
    GameObject* target = nullptr;
};

// Components that want the pointer implement these beside Component.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// Something drawn: hit by the pointer when raycastTarget is set.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

class Image : public Graphic {
public:
    Image() { drawRole_ = DrawRole::Image; }
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;        // 0 = left/bottom
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Held within 0..1, as a UI image does.
    void SetFillAmount(float f);
    float preferredWidth() const { return sprite ? static_cast<float>(sprite->width) : 0.f; }
    float preferredHeight() const { return sprite ? static_cast<float>(sprite->height) : 0.f; }
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }

private:
    float fillAmount_ = 1;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() {
        raycastTarget = false;
        drawRole_ = DrawRole::Text;
    }
    std::string text;
    int fontSize = 28;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Shrinks the font to fit the rect (the host decides how).
    bool bestFit = true;
    Color outline{0, 0, 0, 0};
};

// Masks drawing and hits of its children to the object's rect.
class RectMask : public Component {
public:
    RectMask() { drawRole_ = DrawRole::Mask; }
};

class Button : public Component {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    struct SpriteState {
        SpritePtr highlightedSprite, pressedSprite, disabledSprite;
    };
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    SpriteState spriteState;
    Ref<Image> targetGraphic;
    using Handler = std::function<void()>;

    void AddListener(Handler h) { onClick_.push_back(std::move(h)); }
    // Runs the handlers when the button can be pressed; returns whether it ran them.
    bool Click();
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Pressed while the pointer that went down on it is held (drawing only).
    bool pressed = false;
    void Awake() override;

private:
    std::vector<Handler> onClick_;
};

// Vertical scroll of `content` inside the object's rect.
class ScrollRect : public Component {
public:
    Ref<GameObject> content;
    bool vertical = true;
    bool horizontal = false;
    // 0 shows the bottom of the content, 1 its top.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    // Moves the content by canvas units (positive shows what is above), held in range.
    void ScrollBy(float canvasUnits);
    float ScrollRange() const;
};

}  // namespace engine
