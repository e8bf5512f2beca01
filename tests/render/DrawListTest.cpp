/*
 * Checks how a scene of game objects becomes a flat list of elements, draw commands and text runs
 * in target pixels. The fixture owns one runtime, one builder and one list; a test puts objects
 * into the runtime's scene, builds, and reaches an object's commands through its element. Tests of
 * animation and particles also boot and step the runtime before building, because the list shows
 * the state at the moment of the build. The same list is filled again each time, so results are
 * looked up afresh after every build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "render/DrawList.h"
#include "render/ParticleLooks.h"
#include "engine/Gui.h"
#include "engine/Runtime.h"
#include "engine/UI.h"

using namespace engine;

namespace {

// A 540x960 canvas drawn at two pixels per unit: canvas (0, 0) is pixel (540, 960).
DrawTarget Target() {
    // Canvas y grows upwards and pixel y downwards, so the canvas point (x, y) lands on pixel (540
    // + 2x, 960 - 2y). The expected numbers below all follow from this.
    DrawTarget t;
    t.scale = 2;
    return t;
}

// Opaque white in every pixel. Sprites of one size made here look alike, so tests tell them apart
// by pointer.
SpritePtr Solid(const char* name, int w, int h) {
    auto s = Sprite::Make(name, w, h);
    std::fill(s->rgba.begin(), s->rgba.end(), 255);
    return s;
}

class DrawListTest : public ::testing::Test {
protected:
    // The position is relative to the parent, or to the canvas centre when parent is null, and the
    // box is centred on it: 100x100 units at (0, 0) cover pixels 440..640 by 860..1060.
    GameObject* Box(const char* name, GameObject* parent, Vec2 at, Vec2 size) {
        GameObject* o = rt_.scene().Create(name, parent);
        o->SetLocalPosition({at.x, at.y, 0});
        o->sizeDelta = size;
        return o;
    }
    // Without a sprite the image is drawn as a plain Rect command in its colour; with one it
    // samples the texture.
    Image* ImageOn(GameObject* o, SpritePtr sprite = nullptr) {
        auto* img = o->AddComponent<Image>();
        img->sprite = std::move(sprite);
        return img;
    }
    // Returns the fixture's own list, so a reference kept from an earlier call shows the contents
    // of the latest build.
    const DrawList& Build() {
        builder_.BuildScene(rt_.scene(), Target(), list_);
        return list_;
    }
    // Null when the object put nothing into the list, for example because a mask hid it.
    const DrawElement* ElementOf(const GameObject* o) const {
        for (const DrawElement& e : list_.elements)
            if (e.object == o) return &e;
        return nullptr;
    }
    // An element's commands lie side by side in list_.cmds, from firstCmd on. The pointers refer
    // into that vector, so they hold only until the list changes; an object without an element
    // gives an empty result.
    std::vector<const DrawCmd*> CmdsOf(const GameObject* o) const {
        std::vector<const DrawCmd*> out;
        if (const DrawElement* e = ElementOf(o))
            for (int i = 0; i < e->cmdCount; ++i) out.push_back(&list_.cmds[static_cast<std::size_t>(e->firstCmd + i)]);
        return out;
    }

    Runtime rt_;
    DrawListBuilder builder_;
    DrawList list_;
};

void ExpectRect(const DrawRect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_FLOAT_EQ(r.x, x) << what;
    EXPECT_FLOAT_EQ(r.y, y) << what;
    EXPECT_FLOAT_EQ(r.w, w) << what;
    EXPECT_FLOAT_EQ(r.h, h) << what;
}

}  // namespace

TEST_F(DrawListTest, SceneOrderParentsFirstInactiveLeftOutPathsKept) {
    GameObject* canvas = Box("Canvas", nullptr, {0, 0}, {540, 960});
    ImageOn(canvas);
    GameObject* panel = Box("Panel", canvas, {100, 0}, {200, 100});
    panel->SetLocalScale({2, 1, 1});
    ImageOn(panel);
    GameObject* child = Box("Child", panel, {10, 20}, {20, 20});
    ImageOn(child)->color = {1, 0, 0, 0.5f};
    // The object is switched off after its image is added, so it has something to draw and is left
    // out only for being inactive.
    ImageOn(Box("Off", canvas, {0, 0}, {10, 10}))->gameObject()->SetActive(false);
    const DrawList& l = Build();
    ASSERT_EQ(l.elements.size(), 3u);
    EXPECT_EQ(DrawList::PathOf(l.elements[0]), "Canvas");
    EXPECT_EQ(DrawList::PathOf(l.elements[1]), "Canvas/Panel");
    EXPECT_EQ(DrawList::PathOf(l.elements[2]), "Canvas/Panel/Child");
    // Plain colour rects: the panel is 400x100 units at x 100; the child's offset is scaled by it.
    ExpectRect(l.cmds[1].rect, 540 + 2 * (100 - 200), 960 - 2 * 50, 800, 200, "panel");
    // The panel's x scale of 2 acts on the child's offset and width: its centre is at 100 + 2 * 10
    // = 120 units and its half width is 20, so the left edge is at 100 units, pixel 740. In y
    // nothing is scaled, and the top is at 30 units, pixel 900.
    ExpectRect(l.cmds[2].rect, 540 + 2 * (100 + 2 * 10 - 20), 960 - 2 * (20 + 10), 80, 40, "child");
    EXPECT_EQ(l.cmds[2].kind, DrawCmd::Kind::Rect);
    EXPECT_FLOAT_EQ(l.elements[2].cover, 0.5f);
    EXPECT_EQ(l.stats.objects, 3);
}

TEST_F(DrawListTest, SlicedImagesKeepCornersAtWholePixels) {
    // 30x30, a 10-pixel frame: the borders are found in the picture.
    auto s = Sprite::Make("frame", 30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // A red frame around a white 10x10 middle; the change of colour is what marks the
            // borders, as none are set on the sprite.
            bool edge = x < 10 || y < 10 || x >= 20 || y >= 20;
            std::uint8_t* p = &s->rgba[(y * 30 + x) * 4];
            p[0] = 255, p[1] = edge ? 0 : 255, p[2] = edge ? 0 : 255, p[3] = 255;
        }
    // The quarter unit puts the left and right edges at half pixels, 340.5 and 740.5, so the test
    // fails if the cuts are not rounded.
    GameObject* o = Box("Panel", nullptr, {0.25f, 0}, {200, 100});
    ImageOn(o, s)->type = Image::Type::Sliced;
    Build();
    auto cmds = CmdsOf(o);
    ASSERT_EQ(cmds.size(), 9u);
    // 400x200 pixels from x 340.5: cuts rounded to whole pixels, corners 10 units = 20 px.
    const float xs[4] = {341, 361, 721, 741}, ys[4] = {860, 880, 1040, 1060};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const DrawCmd& c = *cmds[static_cast<std::size_t>(j * 3 + i)];
            EXPECT_EQ(c.kind, DrawCmd::Kind::Quad);
            // Sizes are differences between shared cuts, so neighbouring pieces meet without a gap
            // or an overlap. The first column is 361 - 341 = 20 wide and the middle one takes the
            // rest, 360.
            ExpectRect(c.rect, xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j], "piece " + std::to_string(j * 3 + i));
        }
    // Piece 4 is the middle one and samples only what lies between the borders, pixels 10 to 20 of
    // 30.
    EXPECT_FLOAT_EQ(cmds[4]->u0, 10 / 30.f);
    EXPECT_FLOAT_EQ(cmds[4]->u1, 20 / 30.f);
}

TEST_F(DrawListTest, FilledImagesDrawTheirShareFromTheOrigin) {
    struct Case {
        Image::FillMethod method;
        // 0 fills from the left or the bottom, 1 from the right or the top.
        int origin;
        DrawRect rect;  // pixels of a 100x100-unit image at the centre
        // v runs downwards like pixel y, so a quarter filled from the bottom samples v 0.75 to 1.
        // The texture is cut along with the rectangle rather than squeezed into it.
        float u0, v0, u1, v1;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {440, 860, 50, 200}, 0, 0, 0.25f, 1},
        {Image::FillMethod::Horizontal, 1, {590, 860, 50, 200}, 0.75f, 0, 1, 1},
        {Image::FillMethod::Vertical, 0, {440, 1010, 200, 50}, 0, 0.75f, 1, 1},
        {Image::FillMethod::Vertical, 1, {440, 860, 200, 50}, 0, 0, 1, 0.25f},
    };
    for (const Case& c : cases) {
        GameObject* o = Box("Bar", nullptr, {0, 0}, {100, 100});
        Image* img = ImageOn(o, Solid("bar", 4, 4));
        img->type = Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(0.25f);
        Build();
        auto cmds = CmdsOf(o);
        ASSERT_EQ(cmds.size(), 1u);
        ExpectRect(cmds[0]->rect, c.rect.x, c.rect.y, c.rect.w, c.rect.h, "fill");
        EXPECT_FLOAT_EQ(cmds[0]->u0, c.u0);
        EXPECT_FLOAT_EQ(cmds[0]->v0, c.v0);
        EXPECT_FLOAT_EQ(cmds[0]->u1, c.u1);
        EXPECT_FLOAT_EQ(cmds[0]->v1, c.v1);
        // The cover shrinks with the filled share, just as it follows the alpha of a plain colour
        // rect.
        EXPECT_FLOAT_EQ(ElementOf(o)->cover, 0.25f);
        // Takes this bar out before the next case, so that each build holds a single object.
        rt_.scene().Destroy(o);
        rt_.scene().FlushDestroyed();
    }
}

TEST_F(DrawListTest, RadialFillIsAFanFromTheCentreThroughTheCorners) {
    GameObject* o = Box("Clock", nullptr, {0, 0}, {100, 100});
    Image* img = ImageOn(o, Solid("disc", 4, 4));
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = 2;  // from the top, clockwise
    img->SetFillAmount(0.5f);
    Build();
    auto cmds = CmdsOf(o);
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_EQ(cmds[0]->kind, DrawCmd::Kind::Fan);
    // Centre, top middle, top-right and bottom-right corners, bottom middle.
    const float want[][2] = {{540, 960}, {540, 860}, {640, 860}, {640, 1060}, {540, 1060}};
    // The corners have to be vertices of their own. A straight edge from the top middle to the
    // bottom middle would pass through the centre, and the fan would cover nothing.
    ASSERT_EQ(cmds[0]->count, 5);
    for (int i = 0; i < 5; ++i) {
        const DrawVertex& v = list_.vertices[static_cast<std::size_t>(cmds[0]->first + i)];
        EXPECT_NEAR(v.x, want[i][0], 1e-3) << i;
        EXPECT_NEAR(v.y, want[i][1], 1e-3) << i;
    }
    // An empty fill gives no command at all, not a fan without area.
    img->SetFillAmount(0);
    Build();
    EXPECT_TRUE(CmdsOf(o).empty());
}

TEST_F(DrawListTest, ButtonsDecideTheLookOfTheImageTheyDrive) {
    const SpritePtr normal = Solid("normal", 2, 2), pressed = Solid("pressed", 2, 2), off = Solid("off", 2, 2);
    struct Case {
        Button::Transition transition;
        bool interactable, pressed, onParent;
        // Expected red of the element. The image itself is white, so 200 / 255 is the tint alone,
        // the same for pressed and for disabled buttons.
        float level;
        const SpritePtr* sprite;
    };
    const Case cases[] = {
        {Button::Transition::ColorTint, true, false, false, 1, &normal},
        {Button::Transition::ColorTint, true, true, false, 200 / 255.f, &normal},
        {Button::Transition::ColorTint, false, false, false, 200 / 255.f, &normal},
        {Button::Transition::ColorTint, true, true, true, 200 / 255.f, &normal},  // parent's button, child's image
        {Button::Transition::SpriteSwap, true, true, false, 1, &pressed},
        {Button::Transition::SpriteSwap, false, true, false, 1, &off},
        {Button::Transition::SpriteSwap, true, false, false, 1, &normal},
        {Button::Transition::None, false, true, false, 1, &normal},
    };
    for (const Case& c : cases) {
        GameObject* host = Box("Button", nullptr, {0, 0}, {100, 100});
        GameObject* face = c.onParent ? Box("Face", host, {0, 0}, {100, 100}) : host;
        Image* img = ImageOn(face, normal);
        auto* b = host->AddComponent<Button>();
        // The link from button to image is targetGraphic, not a shared object: in the case with
        // onParent the image sits on the child and must still take the button's tint.
        b->targetGraphic = img;
        b->transition = c.transition;
        b->interactable = c.interactable;
        b->pressed = c.pressed;
        b->spriteState.pressedSprite = pressed;
        // Both state sprites are set in every case, so the transition and the flags alone decide.
        // A button that is pressed and not interactable shows the disabled sprite.
        b->spriteState.disabledSprite = off;
        Build();
        const DrawElement* e = ElementOf(face);
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->color.r, c.level) << static_cast<int>(c.transition) << c.interactable << c.pressed;
        EXPECT_EQ(e->sprite, c.sprite->get()) << static_cast<int>(c.transition) << c.interactable << c.pressed;
        // The command must carry the swapped sprite too, not just the element's record of it.
        EXPECT_EQ(CmdsOf(face)[0]->texture, c.sprite->get());
        rt_.scene().Destroy(host);
        rt_.scene().FlushDestroyed();
    }
}

TEST_F(DrawListTest, MasksClipTheirChildrenAndCullWhatFallsOutside) {
    GameObject* view = Box("View", nullptr, {0, 0}, {100, 100});
    view->AddComponent<RectMask>();
    GameObject* in = Box("In", view, {0, 0}, {400, 400});
    ImageOn(in);
    // Spans x 275 to 325 units while the mask ends at 50, so it lies wholly outside, gets no
    // element and is counted as culled.
    GameObject* out = Box("Out", view, {300, 0}, {50, 50});
    ImageOn(out);
    Build();
    ASSERT_EQ(CmdsOf(in).size(), 1u);
    // The 400-unit image is far larger than the mask; the clip is the mask's own 200x200 pixels,
    // and the recorded rect is cut to it.
    ExpectRect(CmdsOf(in)[0]->clip, 440, 860, 200, 200, "clip");
    ExpectRect(ElementOf(in)->rect, 440, 860, 200, 200, "recorded rect, after the mask");
    EXPECT_EQ(ElementOf(out), nullptr);
    EXPECT_EQ(list_.stats.culled, 1);
}

TEST_F(DrawListTest, TextRunsCarryWhatAHostNeedsToLayThemOut) {
    GameObject* o = Box("Label", nullptr, {0, 0}, {200, 50});
    o->SetLocalScale({1.5f, 1.5f, 1});
    auto* t = o->AddComponent<Text>();
    t->text = "选择产品";
    t->fontSize = 30;
    t->color = {1, 0.5f, 0, 1};
    t->outline = {0, 0, 0, 1};
    t->alignment = TextAnchor::UpperLeft;
    t->bold = true;
    Build();
    ASSERT_EQ(list_.texts.size(), 1u);
    const TextRun& r = list_.texts[0];
    EXPECT_EQ(r.text, "选择产品");
    // Laid out at 2 px per unit times the object's scale of 1.5.
    EXPECT_EQ(r.pixelSize, 90);
    EXPECT_EQ(r.boxWidth, 600);
    EXPECT_EQ(r.boxHeight, 150);
    EXPECT_EQ(r.outlinePx, 6);
    // 1.5 is exactly twelve eighths, so the layout already has the full size and no stretch is
    // left.
    EXPECT_FLOAT_EQ(r.drawScale, 1);
    EXPECT_EQ(r.alignment, TextAnchor::UpperLeft);
    EXPECT_TRUE(r.bold);
    ExpectRect(r.rect, 540 - 300, 960 - 75, 600, 150, "box");
    // A scale between eighths lays out at the nearest eighth and stretches the rest.
    o->SetLocalScale({1.3f, 1.3f, 1});
    Build();
    EXPECT_EQ(list_.texts[0].pixelSize, 75);  // 30 x 2 x 1.25
    EXPECT_NEAR(list_.texts[0].drawScale, 1.3f / 1.25f, 1e-5);
    // Transparent text draws nothing.
    t->color.a = 0;
    Build();
    EXPECT_TRUE(list_.texts.empty());
}

TEST_F(DrawListTest, AnAnimatorMovesTheObjectAndTheListDrawsItThere) {
    GameObject* o = Box("Worker", nullptr, {0, 0}, {60, 100});
    ImageOn(o);
    auto* anim = o->AddComponent<Animator>();
    rt_.Boot();
    rt_.Step(0.1f);
    Build();
    // The animator has been stepped but has no state, so it must leave the object centred at (0,
    // 0).
    ExpectRect(CmdsOf(o)[0]->rect, 480, 860, 120, 200, "no state plays");
    anim->Play("work");
    rt_.Step(0.1f);
    Build();
    // The pose is in the object's transform, and the list draws the transform.
    EXPECT_NE(o->localPosition().y, 0.f);
    // The middle of the drawn rect must match the object's height, with the sign turned because
    // pixels count downwards.
    EXPECT_FLOAT_EQ(CmdsOf(o)[0]->rect.y + CmdsOf(o)[0]->rect.h / 2, 960 - 2 * o->localPosition().y);
}

TEST_F(DrawListTest, ParticleEffectsDrawTheLookTheyNameOnlyWhilePlaying) {
    GameObject* o = Box("Burst", nullptr, {0, 0}, {200, 200});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->duration = 2;
    ps->look = "rings";
    std::vector<ParticleFrame> seen;
    // Recording the frames shows when the look is called: not at all before Play, and once for the
    // single build while playing.
    SetParticleLook(rt_, "rings", [&](const ParticleFrame& f) {
        seen.push_back(f);
        f.Disc({10, 20, 30, 40}, {1, 0, 0, 0.5f});
        // A Dot is given in canvas units and a Disc in pixels: radius 5 at two pixels per unit
        // becomes a 20-pixel square around (540, 960), while the Disc's rectangle arrives
        // unchanged.
        f.Dot(f.centre, 5, {0, 1, 0, 1});
    });
    rt_.Boot();
    rt_.Step(0.1f);
    Build();
    EXPECT_TRUE(list_.cmds.empty());
    EXPECT_TRUE(seen.empty());
    ps->Play();
    rt_.Step(0.5f);
    Build();
    ASSERT_EQ(seen.size(), 1u);
    // The effect's clock and square reach the look: centre (0, 0), 200 units wide.
    EXPECT_FLOAT_EQ(seen[0].t, 0.5f);
    // u is the share of the duration that has passed, 0.5 of 2 seconds.
    EXPECT_FLOAT_EQ(seen[0].u, 0.25f);
    EXPECT_FLOAT_EQ(seen[0].extent, 200);
    ASSERT_NE(ElementOf(o), nullptr);
    EXPECT_EQ(ElementOf(o)->kind, DrawElement::Kind::Particles);
    auto cmds = CmdsOf(o);
    ASSERT_EQ(cmds.size(), 2u);
    for (const DrawCmd* c : cmds) EXPECT_EQ(c->texture, DotSprite().get());
    ExpectRect(cmds[0]->rect, 10, 20, 30, 40, "a disc in pixels");
    ExpectRect(cmds[1]->rect, 530, 950, 20, 20, "a dot of 5 units at the centre");
    // Stopping takes effect at the next build, without a step in between.
    ps->Stop();
    Build();
    EXPECT_TRUE(list_.cmds.empty());
}

// The name of the object picks nothing: an effect without a registered look sparkles.
TEST_F(DrawListTest, AnEffectWithoutARegisteredLookDrawsSparkles) {
    bool called = false;
    SetParticleLook(rt_, "coins", [&](const ParticleFrame&) { called = true; });
    struct Case {
        const char* name;
        const char* look;
    };
    // Three ways to miss the registered "coins": no look given, a look nobody registered, and one
    // that differs only in its capital letter.
    for (const Case& c : {Case{"CoinBurst", ""}, Case{"Fireworks", "fireworks"}, Case{"Glow", "Coins"}}) {
        GameObject* o = Box(c.name, nullptr, {0, 0}, {200, 200});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->duration = 2;
        ps->look = c.look;
        rt_.Boot();
        ps->Play();
        rt_.Step(0.5f);
        Build();
        auto cmds = CmdsOf(o);
        EXPECT_GT(cmds.size(), 0u) << c.name;
        EXPECT_LE(cmds.size(), 14u) << c.name << ": fourteen sparkles at most";
        for (const DrawCmd* d : cmds) EXPECT_EQ(d->texture, DotSprite().get()) << c.name;
        rt_.scene().Destroy(o);
        rt_.scene().FlushDestroyed();
    }
    // The loop checks only the dot texture, which a custom look may use as well, so this is what
    // shows that the registered look was never chosen.
    EXPECT_FALSE(called);
}

TEST_F(DrawListTest, OverlaysAndImmediateLabelsJoinTheList) {
    Build();
    // These calls append to a list that is already built. No scene object stands behind the new
    // elements, so the path reads "(overlay)", and positions are still canvas units that the list
    // scales: 540x960 becomes 1080x1920.
    list_.FillRect({0, 0}, {540, 960}, {0, 0, 0, 0.5f});
    list_.DrawText("广告", {0, 100}, {200, 50}, 30, {1, 1, 1, 1});
    ASSERT_EQ(list_.elements.size(), 2u);
    EXPECT_EQ(DrawList::PathOf(list_.elements[0]), "(overlay)");
    ExpectRect(list_.cmds[0].rect, 0, 0, 1080, 1920, "whole canvas");
    ASSERT_NE(list_.TextOf(list_.elements[1]), nullptr);
    EXPECT_EQ(list_.TextOf(list_.elements[1])->pixelSize, 60);
}

namespace {
struct Caption : Component {
    std::string text;
    void OnGUI() override { Gui::Label({10, 10}, {200, 30}, text); }
};
struct LoudCaption : Caption {};  // inherits its OnGUI
// Has no OnGUI of its own, so it must add no label even though it sits on an active object.
struct Quiet : Component {};
}  // namespace

TEST_F(DrawListTest, ImmediateLabelsComeFromEveryEnabledComponentThatDrawsThem) {
    GameObject* a = Box("A", nullptr, {0, 0}, {10, 10});
    a->AddComponent<Quiet>();
    a->AddComponent<Caption>()->text = "own";
    Box("B", a, {0, 0}, {10, 10})->AddComponent<LoudCaption>()->text = "inherited";
    // Disabled component on an active object; D below is the reverse, an enabled component on an
    // inactive object. Both must be passed over.
    Box("C", nullptr, {0, 0}, {10, 10})->AddComponent<Caption>()->SetEnabled(false);
    GameObject* d = Box("D", nullptr, {0, 0}, {10, 10});
    d->AddComponent<Caption>()->text = "inactive";
    d->SetActive(false);
    rt_.Boot();
    // Takes the whole runtime instead of just its scene as the fixture's Build does, and so
    // collects the OnGUI labels as well.
    builder_.Build(rt_, Target(), list_);
    std::vector<std::string> texts;
    for (const TextRun& t : list_.texts) texts.push_back(t.text);
    // The order counts too: the parent's label comes before its child's.
    EXPECT_EQ(texts, (std::vector<std::string>{"own", "inherited"}));
}
