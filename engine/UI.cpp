#include "engine/UI.h"

#include <algorithm>

#include "engine/Guard.h"

namespace engine {

void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

void Button::Awake() {
    if (!targetGraphic && gameObject()) targetGraphic = gameObject()->GetComponent<Image>();
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // Copy: a handler may add or remove listeners.
    auto handlers = onClick_;
    for (auto& h : handlers)
        if (h) Guarded(this, "button handler", h);
    return true;
}

// The content's top edge sits at the viewport's top when the position is 1.
float ScrollRect::ScrollRange() const {
    GameObject* c = content.get();
    if (!c || !gameObject()) return 0;
    // Content 500 high at scale 1 in a 300 viewport gives 200; content that fits gives 0.
    return std::max(0.f, c->sizeDelta.y * c->localScale().y - gameObject()->sizeDelta.y);
}

float ScrollRect::verticalNormalizedPosition() const {
    GameObject* c = content.get();
    float range = ScrollRange();
    if (!c || range <= 0) return 1;
    // content centre y runs from top-aligned (pos 1) to bottom-aligned (pos 0)
    float top = (gameObject()->sizeDelta.y - c->sizeDelta.y * c->localScale().y) / 2;  // centre y at pos 1
    // With those sizes top is -100, so a centre y of 0 gives offset 100 and position 0.5.
    float offset = c->localPosition().y - top;                                         // 0 .. range
    return std::clamp(1.f - offset / range, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    GameObject* c = content.get();
    if (!c) return;
    v = std::clamp(v, 0.f, 1.f);
    float range = ScrollRange();
    float top = (gameObject()->sizeDelta.y - c->sizeDelta.y * c->localScale().y) / 2;
    Vec3 pos = c->localPosition();
    // When the content fits, range is 0 and every v lands on the top-aligned y.
    pos.y = top + (1.f - v) * range;
    c->SetLocalPosition(pos);
}

void ScrollRect::ScrollBy(float canvasUnits) {
    float range = ScrollRange();
    // The range test must precede the division below; with range 200, 50 units add 0.25, and the
    // setter clamps any overshoot.
    if (range <= 0 || !vertical || !enabled()) return;
    SetVerticalNormalizedPosition(verticalNormalizedPosition() + canvasUnits / range);
}

}  // namespace engine
