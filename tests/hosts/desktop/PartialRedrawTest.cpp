/*
 * Checks that redrawing only the damaged parts of a kept picture gives the same pixels as drawing
 * each frame in full. Two screens of equal size get copies of one draw list per frame: one draws
 * with a DrawDamage that lives through the whole run, the other with none. Their surfaces are then
 * compared, and the run stops at the first frame that differs. Random things feed one test, a
 * scripted game session the other. Both also count the partial frames, since a renderer that
 * redrew everything each time would pass the comparison without testing anything.
 */
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "render/DrawCull.h"
#include "render/DrawDamage.h"
#include "render/DrawList.h"
#include "hosts/core/Script.h"
#include "hosts/core/Session.h"
#include "hosts/core/Viewport.h"
#include "hosts/desktop/FontFinder.h"
#include "hosts/desktop/Renderer.h"
#include "hosts/desktop/TextCache.h"

using engine::Color;
using engine::DrawCmd;
using engine::DrawList;

namespace {

// A window-sized picture drawn by SDL's software renderer, kept from frame to frame as
// a window's surface is.
struct Screen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<desktop::TextCache> text;
    std::unique_ptr<desktop::Renderer> renderer;
    // True only when a font was both found and opened; otherwise the random scenes leave text out.
    bool fonts = false;

    Screen(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        desktop::FontChoice choice;
        std::string error;
        fonts = desktop::FindFont("", choice, error);
        text = std::make_unique<desktop::TextCache>(sdl, choice);
        if (fonts) fonts = text->Open(error);
        renderer = std::make_unique<desktop::Renderer>(sdl, *text);
    }
    // Teardown runs against the order of construction: the renderer was given the text cache, both
    // were given sdl, and sdl draws into the surface.
    ~Screen() {
        renderer.reset();
        text.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    // Returns true when the whole picture was redrawn. The list is not const, so callers copy it
    // before handing it to the first screen.
    bool Draw(DrawList& list, engine::DrawDamage* damage) {
        bool whole = renderer->DrawFrame(list, {0.1f, 0.1f, 0.15f, 1}, damage, surface->w, surface->h);
        // Presenting flushes the commands SDL has queued, so the surface holds the finished frame
        // before Differences reads it.
        SDL_RenderPresent(sdl);
        return whole;
    }
    // How many pixels differ from another screen of the same size.
    int Differences(const Screen& o) const {
        int n = 0;
        for (int y = 0; y < surface->h; ++y) {
            // The pitch is in bytes and may include padding, so it is divided by 4 to step in
            // 32-bit pixels, each surface by its own.
            const auto* a = static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
            const auto* b = static_cast<const std::uint32_t*>(o.surface->pixels) + y * o.surface->pitch / 4;
            for (int x = 0; x < surface->w; ++x) n += a[x] != b[x];
        }
        return n;
    }
};

// A picture of noise with a clear border and see-through texels: stretching and
// clipping errors show at once.
engine::SpritePtr Noise(std::mt19937& rng, int w, int h) {
    auto s = engine::Sprite::Make("noise", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &s->rgba[static_cast<std::size_t>(y * w + x) * 4];
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(rng());
            p[3] = x == 0 || y == 0 ? 0 : static_cast<std::uint8_t>(rng() % 3 == 0 ? 128 : 255);
        }
    return s;
}

// One thing on screen that a frame may move, resize, tint or remove.
struct Thing {
    DrawCmd::Kind kind;
    int sprite;
    float x, y, w, h;
    Color color;
    // On a text this also turns on the black outline.
    bool flip;
    std::string text;
};

// Appends one command; a fan's vertices and a text's run go into the list's own arrays, and
// c.first holds the index where they start. The texture is a raw pointer, so the sprites must
// outlive the list.
void Emit(const Thing& t, const std::vector<engine::SpritePtr>& sprites, DrawList& list) {
    DrawCmd c;
    c.kind = t.kind;
    c.rect = {t.x, t.y, t.w, t.h};
    c.clip = {0, 0, 1e4f, 1e4f};
    c.color = t.color;
    c.texture = sprites[static_cast<std::size_t>(t.sprite)].get();
    c.flipX = t.flip;
    switch (t.kind) {
        case DrawCmd::Kind::Quad: c.u0 = 0.25f, c.v0 = 0.5f, c.u1 = 0.75f, c.v1 = 1; break;
        case DrawCmd::Kind::Fan: {
            c.first = static_cast<int>(list.vertices.size());
            c.count = 6;
            const float cx = t.x + t.w / 2, cy = t.y + t.h / 2;
            list.vertices.push_back({cx, cy, 0.5f, 0.5f});
            for (int i = 0; i < 5; ++i) {
                // Five rim points 1.2 radians apart end at 4.8, short of the full 6.28, so the fan
                // has an open wedge. With the centre they make the count of 6.
                const float a = static_cast<float>(i) * 1.2f;
                list.vertices.push_back({cx + std::cos(a) * t.w / 2, cy + std::sin(a) * t.h / 2, 0.5f + std::cos(a) / 2,
                                         0.5f + std::sin(a) / 2});
            }
            break;
        }
        case DrawCmd::Kind::Text: {
            c.texture = nullptr;
            c.first = static_cast<int>(list.texts.size());
            engine::TextRun run;
            run.text = t.text;
            run.color = t.color;
            run.pixelSize = 20;
            run.drawScale = 0.98f;
            run.rect = c.rect;
            if (t.flip) run.outline = {0, 0, 0, 1}, run.outlinePx = 2;
            list.texts.push_back(run);
            break;
        }
        default: break;
    }
    list.cmds.push_back(c);
}

// Random scenes that change a little every frame, drawn twice: whole every frame, and
// on a kept picture only where they changed. The two must be the same to the bit.
TEST(PartialRedraw, AKeptPictureRedrawnWhereItChangedEqualsAWholeRedraw) {
    constexpr int kW = 529, kH = 942;
    Screen partial(kW, kH), whole(kW, kH);
    ASSERT_NE(partial.sdl, nullptr);
    ASSERT_TRUE(partial.renderer->software());
    // The fixed seed gives the same scenes on every run of a build, so a failing frame number can
    // be reproduced.
    std::mt19937 rng(7);
    std::vector<engine::SpritePtr> sprites;
    for (int i = 0; i < 6; ++i) sprites.push_back(Noise(rng, 8 + 13 * i, 40 - 5 * i));
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    const DrawCmd::Kind kinds[] = {DrawCmd::Kind::Rect, DrawCmd::Kind::Image, DrawCmd::Kind::Image, DrawCmd::Kind::Quad,
                                   DrawCmd::Kind::Fan, DrawCmd::Kind::Text};
    auto make = [&] {
        Thing t;
        // Text is last in kinds, so a modulus of 5 drops it when there is no font; Image stands
        // there twice and comes up twice as often.
        t.kind = kinds[rng() % (partial.fonts ? 6 : 5)];
        t.sprite = static_cast<int>(rng() % sprites.size());
        // Things may start 30 pixels off the left or top, or 20 short of the right or bottom, so
        // many are cut by the picture's edge.
        t.x = uniform(-30, kW - 20), t.y = uniform(-30, kH - 20);
        t.w = uniform(4, 180), t.h = uniform(4, 180);
        t.color = {uniform(0.3f, 1), uniform(0.3f, 1), uniform(0.3f, 1), rng() % 2 ? 1.f : uniform(0.2f, 1)};
        t.flip = rng() % 2;
        t.text = std::to_string(rng() % 1000);
        return t;
    };
    // A backdrop that stays, then things over it.
    std::vector<Thing> things;
    things.push_back({DrawCmd::Kind::Image, 5, 0, 0, kW, kH, {1, 1, 1, 1}, false, ""});
    for (int i = 0; i < 40; ++i) things.push_back(make());

    engine::DrawDamage damage;
    int partialFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame > 0)
            for (int k = 0; k < 3; ++k) {
                // Starts at 1, so the backdrop at index 0 is never changed, removed or swapped.
                const std::size_t at = 1 + rng() % (things.size() - 1);
                switch (rng() % 6) {
                    case 0: things[at].x += uniform(-6, 6), things[at].y += uniform(-6, 6); break;
                    case 1: things[at].w *= uniform(0.8f, 1.2f); break;
                    case 2: things[at].color.a = uniform(0.2f, 1); break;
                    case 3: things.erase(things.begin() + static_cast<std::ptrdiff_t>(at)); break;
                    case 4: things.insert(things.begin() + static_cast<std::ptrdiff_t>(at), make()); break;
                    case 5:
                        // Changes only the drawing order; the last thing has nothing after it to
                        // swap with.
                        if (at + 1 < things.size()) std::swap(things[at], things[at + 1]);
                        break;
                }
            }
        DrawList list;
        for (const Thing& t : things) Emit(t, sprites, list);
        DrawList copy = list;
        partialFrames += !partial.Draw(list, &damage);
        whole.Draw(copy, nullptr);
        ASSERT_EQ(partial.Differences(whole), 0) << "frame " << frame;
    }
    EXPECT_GT(partialFrames, 40) << "most frames only redraw what changed";
}

// The game itself: a tower with open floors, frame after frame.
TEST(PartialRedraw, TheGamesFramesRedrawnWhereTheyChangedEqualWholeFrames) {
    host::Session session(host::SessionOptions{"memory", 1, "complete"});
    // tests/hosts/desktop/ -> tests/screenshot/floors.scn
    std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "screenshot" / "floors.scn");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    host::ScriptError error;
    auto lines = host::ParseScript(text.str(), error);
    ASSERT_TRUE(lines) << error.message;
    host::ScriptRunner runner(session);
    ASSERT_EQ(runner.Run(*lines, "floors.scn"), 0);

    constexpr int kW = 529, kH = 942;
    Screen partial(kW, kH), whole(kW, kH);
    host::Viewport viewport{540, 960};
    // 529/540 is about 0.98, so canvas units do not line up with whole pixels and edges fall
    // between them.
    viewport.Resize(kW, kH, kW, kH);
    engine::DrawListBuilder builder;
    engine::DrawCuller culler;
    engine::DrawDamage damage;
    int partialFrames = 0;
    for (int frame = 0; frame < 90; ++frame) {
        session.Step(1.f / 60);
        DrawList list;
        builder.Build(session.runtime(), viewport.target(), list);
        // Culling comes before the copy, so both screens are given the same commands.
        culler.Cull(list);
        DrawList copy = list;
        partialFrames += !partial.Draw(list, &damage);
        whole.Draw(copy, nullptr);
        ASSERT_EQ(partial.Differences(whole), 0) << "frame " << frame;
    }
    EXPECT_GT(partialFrames, 60);
}

}  // namespace
