/*
 * Draws the two hint pictures as vector shapes, painted back to front, and passes each finished
 * sprite to the caller's `add`, the arrow first.
 */
#include "scene/art/TutorialArt.h"

#include "scene/art/Canvas2D.h"

namespace art {

namespace {
const Color kInk = Hex(0x2b2140);
const Color kGold = Hex(0xffc53d);

engine::SpritePtr Arrow() {
    Canvas c(96, 120);
    c.Scale(2, 2);  // 48 x 60 units
    Path a;
    a.Polygon({{24, 57}, {45, 33}, {33, 33}, {33, 4}, {15, 4}, {15, 33}, {3, 33}});
    c.Fill(a, WithAlpha(kInk, 0.25f));
    // The shadow is already painted, so this shift raises only what follows and leaves the shadow
    // showing below.
    c.Translate(0, -1.5f);
    c.Stroke(a, kInk, 5);
    c.Fill(a, Paint::Vertical(4, Hex(0xffe27a), 57, Hex(0xff9a2e)));
    c.Fill(Path().RoundRect(18, 7, 5, 22, 2.5f), WithAlpha(Hex(0xffffff), 0.55f));
    return c.ToSprite("hint_arrow");
}

// The centre rows and columns are alike, so the frame stretches without blurring its corners.
engine::SpritePtr Ring() {
    Canvas c(96, 96);
    for (int i = 0; i < 4; ++i) {
        const float inset = 2.0f + i * 2.5f;
        // Corner radius shrinks with the inset, from 28 at inset 2 to 20.5 at 9.5, keeping the
        // outlines concentric while alpha rises from 0.12 to 0.36.
        c.Stroke(Path().RoundRect(inset, inset, 96 - 2 * inset, 96 - 2 * inset, 30 - inset), WithAlpha(kGold, 0.12f + 0.08f * i), 3);
    }
    c.Stroke(Path().RoundRect(13, 13, 70, 70, 18), kInk, 9);
    c.Stroke(Path().RoundRect(13, 13, 70, 70, 18), kGold, 5);
    c.Stroke(Path().RoundRect(13, 13, 70, 70, 18), WithAlpha(Hex(0xffffff), 0.5f), 1.5f);
    return c.ToSprite("hint_ring");
}
}  // namespace

void AddTutorialArt(const std::function<void(engine::SpritePtr)>& add) {
    add(Arrow());
    add(Ring());
}

}  // namespace art
