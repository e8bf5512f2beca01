#include "scene/art/TutorialArt.h"

#include "scene/art/Canvas2D.h"

namespace art {

namespace {
const Color kInk = Hex(0x2b2140);
const Color kGold = Hex(0xffc53d);

// 48 x 60 units, drawn at 2 pixels a unit.
void Arrow(Canvas& c) {
    Path a;
    a.Polygon({{24, 57}, {45, 33}, {33, 33}, {33, 4}, {15, 4}, {15, 33}, {3, 33}});
    c.Fill(a, WithAlpha(kInk, 0.25f));
    c.Translate(0, -1.5f);
    c.Stroke(a, kInk, 5);
    c.Fill(a, Paint::Vertical(4, Hex(0xffe27a), 57, Hex(0xff9a2e)));
    c.Fill(Path().RoundRect(18, 7, 5, 22, 2.5f), WithAlpha(Hex(0xffffff), 0.55f));
}

// The centre rows and columns are alike, so the frame stretches without blurring its corners.
void Ring(Canvas& c) {
    for (int i = 0; i < 4; ++i) {
        const float inset = 2.0f + i * 2.5f;
        c.Stroke(Path().RoundRect(inset, inset, 96 - 2 * inset, 96 - 2 * inset, 30 - inset), WithAlpha(kGold, 0.12f + 0.08f * i), 3);
    }
    c.Stroke(Path().RoundRect(13, 13, 70, 70, 18), kInk, 9);
    c.Stroke(Path().RoundRect(13, 13, 70, 70, 18), kGold, 5);
    c.Stroke(Path().RoundRect(13, 13, 70, 70, 18), WithAlpha(Hex(0xffffff), 0.5f), 1.5f);
}
}  // namespace

void AddTutorialArt(const std::function<void(engine::SpritePtr)>& add, const Drawer& draw) {
    add(draw("hint_arrow", 96, 120, 2, Arrow));
    add(draw("hint_ring", 96, 96, 1, Ring));
}

}  // namespace art
