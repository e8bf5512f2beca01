/*
 * Builds small scenes, draws them through the desktop renderer into a surface in memory and checks
 * single pixels or counts of lit ones. The fixture owns the runtime, the SDL objects and a black
 * canvas; a test adds objects under that canvas, calls Draw and reads the result back in canvas
 * coordinates. Draw does not advance time, so a test that needs animation steps the runtime
 * itself. Tests that loop over cases destroy their object and flush before the next one, as the
 * scene is shared within a test. The last test needs no fixture and checks how driver names are
 * sorted into software and hardware.
 */
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "render/DrawList.h"
#include "engine/Runtime.h"
#include "engine/UI.h"
#include "hosts/desktop/FontFinder.h"
#include "hosts/desktop/Renderer.h"
#include "hosts/desktop/TextCache.h"
#include "hosts/core/Viewport.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Draws a scene with SDL's software renderer into a 540x960 surface (one pixel per
// canvas unit), so pixels can be read back without a display.
class DesktopRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any byte order, which
        // At relies on.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr);
        viewport_.Resize(540, 960, 540, 960);
        desktop::FontChoice fonts;
        std::string error;
        fontFound_ = desktop::FindFont("", fonts, error);
        // The cache and renderer are made even without a font, so tests that draw no text still
        // run; the label tests assert fontFound_ themselves.
        text_ = std::make_unique<desktop::TextCache>(sdl_, fonts);
        if (fontFound_) fontFound_ = text_->Open(error);
        renderer_ = std::make_unique<desktop::Renderer>(sdl_, *text_);
        root_ = rt_.scene().Create("Canvas");
        root_->sizeDelta = {540, 960};
        // An opaque black backdrop over the whole canvas, so anything a test adds shows as
        // brighter pixels.
        root_->AddComponent<engine::Image>()->color = {0, 0, 0, 1};
    }
    // GoogleTest calls this even after a failed assertion in SetUp, so the SDL pointers may still
    // be null. The renderer goes before the text cache it was given, and both before the SDL
    // renderer.
    void TearDown() override {
        renderer_.reset();
        text_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    // The position is the box's centre relative to its parent, with y pointing up.
    GameObject* Box(const char* name, GameObject* parent, Vec2 at, Vec2 size, Color c) {
        GameObject* o = rt_.scene().Create(name, parent);
        o->SetLocalPosition({at.x, at.y, 0});
        o->sizeDelta = size;
        o->AddComponent<engine::Image>()->color = c;
        return o;
    }
    void Draw() {
        builder_.BuildScene(rt_.scene(), viewport_.target(), list_);
        renderer_->BeginFrame({0, 0, 0, 1});
        renderer_->Submit(list_);
        renderer_->EndFrame();
        // Flushes SDL's queued drawing into the surface, so At reads the frame just drawn.
        SDL_RenderPresent(sdl_);
    }
    // Colour at a canvas point.
    Color At(Vec2 p) const {
        // The canvas has its origin in the middle and y up, the surface at the top left and y
        // down: {-95, 95} reads pixel (175, 385). There is no bounds check, so x must lie in
        // [-270, 270) and y in (-480, 480].
        int x = static_cast<int>(std::floor(p.x + 270)), y = static_cast<int>(std::floor(480 - p.y));
        const auto* px = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
    }
    // Pixels brighter than the black background inside a canvas rect.
    int LitIn(Vec2 centre, Vec2 size) const {
        int n = 0;
        // The half-unit offset samples pixel centres: a width of 60 around -170 runs from -199.5
        // to -140.5, which is 60 samples.
        for (float y = centre.y - size.y / 2 + 0.5f; y < centre.y + size.y / 2; ++y)
            for (float x = centre.x - size.x / 2 + 0.5f; x < centre.x + size.x / 2; ++x) {
                Color c = At({x, y});
                // Faint edge pixels are left out: a grey of 25 of 255 sums to 0.29 and is not
                // counted, one of 26 sums to 0.31 and is.
                if (c.r + c.g + c.b > 0.3f) ++n;
            }
        return n;
    }

    engine::Runtime rt_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    host::Viewport viewport_{540, 960};
    std::unique_ptr<desktop::TextCache> text_;
    std::unique_ptr<desktop::Renderer> renderer_;
    engine::DrawListBuilder builder_;
    engine::DrawList list_;
    GameObject* root_ = nullptr;
    bool fontFound_ = false;
};

// Allows about 5 levels of 255 per channel for rounding in the blend. Alpha is not compared.
void ExpectColour(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 0.02) << what;
    EXPECT_NEAR(got.g, want.g, 0.02) << what;
    EXPECT_NEAR(got.b, want.b, 0.02) << what;
}

engine::SpritePtr White(int w, int h) {
    auto s = engine::Sprite::Make("white", w, h);
    std::fill(s->rgba.begin(), s->rgba.end(), 255);
    return s;
}

}  // namespace

TEST_F(DesktopRenderer, LaterSiblingsDrawOnTopAndInactiveObjectsNotAtAll) {
    // Red spans x from -150 to -50 and blue from -110 to -10, so -130 lies on red alone and -80 on
    // both.
    Box("Red", root_, {-100, 0}, {100, 100}, {1, 0, 0, 1});
    Box("Blue", root_, {-60, 0}, {100, 100}, {0, 0, 1, 1});
    Box("Green", root_, {150, 0}, {100, 100}, {0, 1, 0, 1})->SetActive(false);
    GameObject* parent = Box("Parent", root_, {0, 300}, {100, 100}, {1, 1, 1, 1});
    Box("Child", parent, {20, 0}, {40, 40}, {1, 0, 1, 1});
    Draw();
    ExpectColour(At({-130, 0}), {1, 0, 0, 1}, "red alone");
    ExpectColour(At({-80, 0}), {0, 0, 1, 1}, "blue over red");
    ExpectColour(At({150, 0}), {0, 0, 0, 1}, "inactive green");
    ExpectColour(At({20, 300}), {1, 0, 1, 1}, "child over parent, at the parent's offset");
    ExpectColour(At({-30, 300}), {1, 1, 1, 1}, "parent");
}

TEST_F(DesktopRenderer, ScaleAndAlphaAndTintApply) {
    GameObject* half = Box("Half", root_, {0, 0}, {100, 100}, {1, 1, 1, 0.5f});
    half->SetLocalScale({2, 2, 1});  // 200 x 200 on screen
    Draw();
    ExpectColour(At({-95, 95}), {0.5f, 0.5f, 0.5f, 1}, "half alpha over black, scaled");
    ExpectColour(At({-105, 0}), {0, 0, 0, 1}, "outside the scaled rect");
}

TEST_F(DesktopRenderer, FillAmountDrawsThatShareFromTheOrigin) {
    struct Case {
        engine::Image::FillMethod method;
        int origin;
        Vec2 lit, dark;
    };
    // A quarter of the 200-wide bar is 50 units: from the left it covers -100 to -50, so -80 is
    // lit and the centre dark. For the radial fill a quarter is the top right quadrant.
    const Case cases[] = {
        {engine::Image::FillMethod::Horizontal, 0, {-80, 0}, {0, 0}},
        {engine::Image::FillMethod::Horizontal, 1, {80, 0}, {0, 0}},
        {engine::Image::FillMethod::Vertical, 0, {0, -80}, {0, 0}},
        {engine::Image::FillMethod::Vertical, 1, {0, 80}, {0, 0}},
        {engine::Image::FillMethod::Radial360, 2, {20, 80}, {-20, 80}},  // from the top, clockwise
    };
    for (const Case& c : cases) {
        GameObject* bar = Box("Bar", root_, {0, 0}, {200, 200}, {1, 1, 1, 1});
        auto* img = bar->GetComponent<engine::Image>();
        img->sprite = White(8, 8);
        img->type = engine::Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(0.25f);
        Draw();
        ExpectColour(At(c.lit), {1, 1, 1, 1}, "filled part");
        ExpectColour(At(c.dark), {0, 0, 0, 1}, "unfilled part");
        rt_.scene().Destroy(bar);
        rt_.scene().FlushDestroyed();
    }
}

TEST_F(DesktopRenderer, RectMaskClipsChildren) {
    GameObject* view = rt_.scene().Create("View", root_);
    view->sizeDelta = {100, 100};
    view->AddComponent<engine::RectMask>();
    // The child reaches 200 units each way and the mask only 50, so both outside points would be
    // red without the clip.
    Box("Big", view, {0, 0}, {400, 400}, {1, 0, 0, 1});
    Draw();
    ExpectColour(At({45, 45}), {1, 0, 0, 1}, "inside the mask");
    ExpectColour(At({60, 0}), {0, 0, 0, 1}, "outside the mask");
    ExpectColour(At({0, -150}), {0, 0, 0, 1}, "outside the mask");
}

TEST_F(DesktopRenderer, ButtonsShowPressedAndDisabledStates) {
    struct Case {
        bool interactable, pressed;
        float level;
    };
    // The box is white, so the pixel read back is the state's tint itself.
    const Case cases[] = {{true, false, 1}, {true, true, 200 / 255.f}, {false, false, 100 / 255.f}};
    for (const Case& c : cases) {
        GameObject* b = Box("Button", root_, {0, 0}, {100, 100}, {1, 1, 1, 1});
        auto* button = b->AddComponent<engine::Button>();
        button->interactable = c.interactable;
        button->pressed = c.pressed;
        Draw();
        ExpectColour(At({0, 0}), {c.level, c.level, c.level, 1}, c.pressed ? "pressed" : "state");
        rt_.scene().Destroy(b);
        rt_.scene().FlushDestroyed();
    }
}

TEST_F(DesktopRenderer, LabelsDrawInsideTheirRects) {
    ASSERT_TRUE(fontFound_) << "install fonts-noto-cjk";
    struct Case {
        const char* text;
        int fontSize;
        Vec2 size;
    };
    const Case cases[] = {
        {"选择产品", 30, {200, 50}},
        {"等级 12", 28, {160, 40}},
        {"这是一段很长的中文说明文字需要缩小才能放进去", 40, {150, 40}},  // best fit shrinks it
        {"1.23aa", 60, {90, 30}},
    };
    for (const Case& c : cases) {
        GameObject* o = rt_.scene().Create("Label", root_);
        o->sizeDelta = c.size;
        auto* t = o->AddComponent<engine::Text>();
        t->text = c.text;
        t->fontSize = c.fontSize;
        t->color = {1, 1, 1, 1};
        Draw();
        int inside = LitIn({0, 0}, c.size);
        // Counts what lies in a band 20 units wide around the label, by taking the inner count
        // from that of a larger rect.
        int around = LitIn({0, 0}, {c.size.x + 40, c.size.y + 40}) - inside;
        // For the 200 x 50 label this asks for more than 200 lit pixels, and the next line for
        // fewer than 8000.
        EXPECT_GT(inside, c.size.x * c.size.y / 50) << c.text;
        EXPECT_LT(inside, c.size.x * c.size.y * 0.8f) << c.text;  // glyphs, not a block
        EXPECT_LE(around, 4) << c.text << " spills out of its rect";
        rt_.scene().Destroy(o);
        rt_.scene().FlushDestroyed();
    }
}

TEST_F(DesktopRenderer, LabelAlignmentPlacesTheText) {
    ASSERT_TRUE(fontFound_) << "install fonts-noto-cjk";
    GameObject* o = rt_.scene().Create("Label", root_);
    o->sizeDelta = {400, 100};
    auto* t = o->AddComponent<engine::Text>();
    t->text = "左";
    t->fontSize = 30;
    t->color = {1, 1, 1, 1};
    t->alignment = engine::TextAnchor::UpperLeft;
    Draw();
    // The label spans 200 units to each side and 50 up and down, so this rect is its top left
    // corner and the next one its bottom right.
    EXPECT_GT(LitIn({-170, 35}, {60, 30}), 20);
    EXPECT_EQ(LitIn({170, -35}, {60, 30}), 0);
    t->alignment = engine::TextAnchor::LowerRight;
    Draw();
    EXPECT_EQ(LitIn({-170, 35}, {60, 30}), 0);
    EXPECT_GT(LitIn({170, -35}, {60, 30}), 20);
}

TEST_F(DesktopRenderer, ParticleStandInsDrawOnlyWhilePlaying) {
    for (const char* name : {"Fireworks", "CoinBurst", "Sparkles"}) {
        GameObject* o = rt_.scene().Create(name, root_);
        o->sizeDelta = {200, 200};
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        ps->duration = 2;
        // Time passes before Play, so the empty picture shows that stepping alone starts nothing.
        rt_.Step(0.1f);
        Draw();
        EXPECT_EQ(LitIn({0, 0}, {540, 960}), 0) << name << " before it plays";
        ps->Play();
        // Ten steps make half a second, well within the duration of 2, so the system is still
        // playing when drawn.
        for (int i = 0; i < 10; ++i) rt_.Step(0.05f);
        Draw();
        EXPECT_GT(LitIn({0, 0}, {540, 960}), 20) << name << " while it plays";
        ps->Stop();
        // There is no step between Stop and this draw, so the particles must vanish at once rather
        // than fade out.
        Draw();
        EXPECT_EQ(LitIn({0, 0}, {540, 960}), 0) << name << " once stopped";
        rt_.scene().Destroy(o);
        rt_.scene().FlushDestroyed();
    }
}

TEST_F(DesktopRenderer, SlicedImagesKeepTheirCornersAndStretchTheMiddle) {
    // A 30x30 picture: a red frame 10 pixels wide around a white middle.
    auto s = engine::Sprite::Make("frame", 30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool edge = x < 10 || y < 10 || x >= 20 || y >= 20;
            std::uint8_t* p = &s->rgba[(y * 30 + x) * 4];
            p[0] = 255, p[1] = edge ? 0 : 255, p[2] = edge ? 0 : 255, p[3] = 255;
        }
    // The panel spans 100 units to each side and 50 up and down, so with unscaled 10-unit edges
    // the middle starts at x = -90 and ends at y = 40.
    GameObject* panel = Box("Panel", root_, {0, 0}, {200, 100}, {1, 1, 1, 1});
    auto* img = panel->GetComponent<engine::Image>();
    img->sprite = s;
    img->type = engine::Image::Type::Sliced;
    Draw();
    ExpectColour(At({-95, 0}), {1, 0, 0, 1}, "left edge, 5 units in");
    ExpectColour(At({-85, 0}), {1, 1, 1, 1}, "15 units in: already the middle");
    ExpectColour(At({0, 45}), {1, 0, 0, 1}, "top edge");
    ExpectColour(At({0, 30}), {1, 1, 1, 1}, "below the top edge");
    // Stretched from 30 to 200, the 10-pixel frame becomes about 67 units wide, so x = -85 turns
    // from white to red.
    img->type = engine::Image::Type::Simple;  // stretched, the frame grows with the rect
    Draw();
    ExpectColour(At({-85, 0}), {1, 0, 0, 1}, "simple: stretched frame");
}

TEST(GlDriver, SoftwareRasterisersAreToldFromGpus) {
    struct Case {
        const char* name;
        bool software;
    };
    // A GPU's name can mention LLVM as well, as the Radeon one does, so that word alone must not
    // decide. An empty name counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
        {"Mesa Intel(R) UHD Graphics 630 (CFL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"GDI Generic", true},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::IsSoftwareRasteriser(c.name), c.software) << c.name;
}
