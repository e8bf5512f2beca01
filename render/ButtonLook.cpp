/*
 * Works out the colour and sprite an image is drawn with: it starts from the image's own, looks
 * for the button that drives it, then applies that button's state.
 */
#include "render/ButtonLook.h"

#include "engine/GameObject.h"

namespace engine {

namespace {
// The usual default tints of a colour-tint button.
constexpr Color kPressedTint{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
constexpr Color kDisabledTint{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

GraphicLook LookOf(const Image& img) {
    GraphicLook look{img.color, img.sprite};
    const GameObject* o = img.gameObject();
    if (!o) return look;
    const Button* btn = o->GetComponent<Button>();
    // A button without a target still drives the image on its own object. One that names another
    // graphic does not, and the parent is tried next.
    if (btn && btn->targetGraphic && btn->targetGraphic.get() != &img) btn = nullptr;
    if (!btn && o->parent())
        if (auto* pb = o->parent()->GetComponent<Button>(); pb && pb->targetGraphic.get() == &img) btn = pb;
    if (!btn || !btn->enabled()) return look;
    const bool disabled = !btn->IsInteractable();
    if (btn->transition == Button::Transition::ColorTint) {
        // Disabled is tested first, so a button both pressed and disabled gets just the disabled
        // tint.
        if (disabled) look.color = Mul(look.color, kDisabledTint);
        else if (btn->pressed) look.color = Mul(look.color, kPressedTint);
    } else if (btn->transition == Button::Transition::SpriteSwap) {
        if (disabled && btn->spriteState.disabledSprite) look.sprite = btn->spriteState.disabledSprite;
        else if (!disabled && btn->pressed && btn->spriteState.pressedSprite) look.sprite = btn->spriteState.pressedSprite;
    }
    return look;
}

}  // namespace engine
