/*
 * Measures the generated sprites, the 2D rasteriser and the synthesised sounds instead of
 * comparing them with stored files. Sprites are looked up by name and checked for solid area,
 * joining edges and differences between one another; canvas shapes are compared with areas worked
 * out by formula; clips are checked for level, quiet ends and a loop that closes. Measurements use
 * the shared results of BuildLibrary and BuildSounds, while the determinism tests run DrawLibrary
 * and SynthesizeSounds twice and expect equal output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "scene/art/Art.h"
#include "scene/art/Canvas2D.h"
#include "scene/art/SoundSynth.h"

namespace {

// Names the library must answer to: "0" to "39" for the products, six workers with a second "_b"
// frame each, six walls, and the single pictures.
std::vector<std::string> RequiredSprites() {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back(std::to_string(i));
    for (int i = 0; i < 6; ++i) {
        names.push_back("worker" + std::to_string(i));
        names.push_back("worker" + std::to_string(i) + "_b");
        names.push_back("wall" + std::to_string(i));
    }
    for (const char* n :
         {"box", "box_packed", "box_lift", "truck", "truck_wheel", "manager", "machine", "machine_b", "packer",
          "packer_b", "conveyor", "lift", "storage", "coin", "gem", "drone", "winged_box", "cloud0", "cloud1",
          "cloud2", "button_green", "button_green_pressed", "button_grey", "button_grey_pressed", "button_blue",
          "button_orange", "button_round", "panel", "panel_header", "bar_back", "bar_fill", "marker_up", "lock",
          "tick", "close", "video", "settings", "sound_on", "sound_off", "music_on", "music_off", "toggle_on",
          "toggle_off", "boost_speed", "boost_profit", "boost_truck", "star", "arrow_up", "hand", "sky", "ground",
          "floor_frame", "cover", "firework", "particle", "scroll_up"})
        names.push_back(n);
    return names;
}

// Pictures laid edge to edge, sideways or upwards; backgrounds among them are opaque.
struct Tile {
    const char* name;
    // horizontal selects the join to check: last column against first, or last row against first
    // when false. Pictures with opaque set must have alpha 255 in each pixel.
    bool horizontal, opaque;
};
const Tile kTiles[] = {{"wall0", true, true}, {"wall1", true, true},     {"wall2", true, true},
                       {"wall3", true, true}, {"wall4", true, true},     {"wall5", true, true},
                       {"ground", true, true}, {"conveyor", true, false}, {"lift", false, true}};

// Pixels are stored row by row, four bytes each, with alpha last. There is no range check, so x
// and y must lie inside the sprite.
double Alpha(const engine::Sprite& s, int x, int y) { return s.pixels()[(static_cast<std::size_t>(y) * s.width + x) * 4 + 3] / 255.0; }

// Mean absolute RGB difference between two pixel lines of a sprite (columns or rows).
double LineDiff(const engine::Sprite& s, bool columns, int a, int b) {
    const int n = columns ? s.height : s.width;
    double d = 0;
    for (int i = 0; i < n; ++i) {
        // With columns set, a and b are x positions and i walks down the rows; otherwise a and b
        // are rows and i walks along them.
        const std::size_t pa = columns ? (static_cast<std::size_t>(i) * s.width + a) : (static_cast<std::size_t>(a) * s.width + i);
        const std::size_t pb = columns ? (static_cast<std::size_t>(i) * s.width + b) : (static_cast<std::size_t>(b) * s.width + i);
        for (int k = 0; k < 3; ++k) d += std::abs(s.pixels()[pa * 4 + k] - s.pixels()[pb * 4 + k]);
    }
    // Three channels of n pixels, at most 255 apart each, so the result runs from 0 for equal
    // lines to 1 for black against white. Alpha is left out.
    return d / (n * 3 * 255.0);
}

// A small thumbnail of a sprite fitted (aspect kept, centred) into kThumb x kThumb:
// coverage and colour composited over grey.
constexpr int kThumb = 32;
// Both are stored row by row with values from 0 to 1; rgb has three entries for each one of alpha.
struct Thumb {
    std::vector<double> alpha, rgb;
};

Thumb MakeThumb(const engine::Sprite& s) {
    Thumb t{std::vector<double>(kThumb * kThumb, 0.0), std::vector<double>(kThumb * kThumb * 3, 0.0)};
    // Source pixels per thumbnail pixel, taken from the longer side. A 64x128 picture gives 128 /
    // 32 = 4, fills 16 of the 32 columns and is centred by ox = 8.
    const double scale = std::max(s.width, s.height) / static_cast<double>(kThumb);
    const double ox = (kThumb - s.width / scale) / 2, oy = (kThumb - s.height / scale) / 2;
    for (int y = 0; y < kThumb; ++y)
        for (int x = 0; x < kThumb; ++x)
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Sixteen samples per thumbnail pixel, at 1/8, 3/8, 5/8 and 7/8 of its width
                    // and height, so fine detail is averaged rather than skipped.
                    const int px = static_cast<int>((x + (sx + 0.5) / 4 - ox) * scale);
                    const int py = static_cast<int>((y + (sy + 0.5) / 4 - oy) * scale);
                    // Samples outside the sprite keep these values: no coverage and plain grey.
                    // The margins of a narrow picture therefore look just like its transparent
                    // parts.
                    double a = 0, c[3] = {0.5, 0.5, 0.5};
                    if (px >= 0 && py >= 0 && px < s.width && py < s.height) {
                        const std::uint8_t* p = &s.pixels()[(static_cast<std::size_t>(py) * s.width + px) * 4];
                        a = p[3] / 255.0;
                        // Weighting by alpha hides whatever colour is stored under transparent
                        // pixels, which could otherwise make two equal-looking pictures differ.
                        for (int k = 0; k < 3; ++k) c[k] = p[k] / 255.0 * a + 0.5 * (1 - a);
                    }
                    t.alpha[y * kThumb + x] += a / 16;
                    for (int k = 0; k < 3; ++k) t.rgb[(y * kThumb + x) * 3 + k] += c[k] / 16;
                }
    return t;
}

// 1 - intersection over union of the two coverage maps: 0 for the same silhouette.
double ShapeDistance(const Thumb& a, const Thumb& b) {
    double inter = 0, uni = 0;
    for (std::size_t i = 0; i < a.alpha.size(); ++i) {
        // Minimum and maximum extend intersection and union to partly covered pixels: coverage 0.5
        // against 1 adds 0.5 to the first and 1 to the second. At least one map must have some
        // coverage, or the division below is 0 / 0.
        inter += std::min(a.alpha[i], b.alpha[i]);
        uni += std::max(a.alpha[i], b.alpha[i]);
    }
    return 1 - inter / uni;
}

double ColourDistance(const Thumb& a, const Thumb& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) d += std::fabs(a.rgb[i] - b.rgb[i]);
    // The mean runs over the whole thumbnail. Grey margins shared by both pictures add nothing to
    // the sum but still count in the divisor, so limits on this value are small numbers.
    return d / a.rgb.size();
}

// Share of pixels whose RGBA differs by more than a small tolerance.
double ChangedShare(const engine::Sprite& a, const engine::Sprite& b) {
    // Pictures of different size count as entirely changed; the loop below relies on equal sizes
    // because it uses one index for both.
    if (a.width != b.width || a.height != b.height) return 1;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.pixels().size(); i += 4) {
        int d = 0;
        // The channel that differs most decides, so a change in alpha alone counts as well. A
        // difference of 24 still passes as equal and 25 does not.
        for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(a.pixels()[i + k] - b.pixels()[i + k]));
        if (d > 24) ++changed;
    }
    return static_cast<double>(changed) / (a.pixels().size() / 4);
}

TEST(ArtLibrary, EveryRequiredSpriteIsPresentWellFormedAndVisible) {
    const art::Library& lib = art::BuildLibrary();
    for (const std::string& name : RequiredSprites()) {
        SCOPED_TRACE(name);
        const engine::SpritePtr s = lib.Get(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, name);
        ASSERT_GT(s->width, 0);
        ASSERT_GT(s->height, 0);
        // Has to stop the test on failure, because the pixel loop below indexes by width and
        // height without checking.
        ASSERT_EQ(s->pixels().size(), static_cast<std::size_t>(s->width) * s->height * 4);
        std::size_t solid = 0;
        // The comparison yields 0 or 1, so solid counts the pixels that are more than half opaque.
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) solid += Alpha(*s, x, y) > 0.5;
        // At least a tenth of the picture is solid (the frame and the lone particle are thinner).
        const double minShare = name == "floor_frame" ? 0.05 : 0.1;
        EXPECT_GE(static_cast<double>(solid) / (s->width * s->height), minShare);
    }
    // An unknown name gives null, not a placeholder picture; the null checks in these tests depend
    // on that.
    EXPECT_EQ(lib.Get("no such sprite"), nullptr);
}

TEST(ArtLibrary, TiledBackgroundsAreOpaqueAndJoinSeamlessly) {
    const art::Library& lib = art::BuildLibrary();
    for (const Tile& t : kTiles) {
        SCOPED_TRACE(t.name);
        const engine::SpritePtr s = lib.Get(t.name);
        ASSERT_NE(s, nullptr);
        if (t.opaque) {
            for (std::size_t i = 3; i < s->pixels().size(); i += 4) ASSERT_EQ(s->pixels()[i], 255);
        }
        // The last line followed by the first must look like any two neighbouring lines.
        const int n = t.horizontal ? s->width : s->height;
        double worstInside = 0;
        // The picture sets its own limit. One with strong lines inside may have an equally strong
        // step at the join, while a perfectly flat one has a limit of 0 and must match exactly.
        for (int i = 0; i + 1 < n; ++i) worstInside = std::max(worstInside, LineDiff(*s, t.horizontal, i, i + 1));
        EXPECT_LE(LineDiff(*s, t.horizontal, n - 1, 0), worstInside);
    }
    // Backgrounds that are not in the tile table: they must be opaque, but their edges are not
    // compared.
    for (const char* name : {"sky", "cover"}) {
        const engine::SpritePtr s = lib.Get(name);
        ASSERT_NE(s, nullptr);
        for (std::size_t i = 3; i < s->pixels().size(); i += 4) ASSERT_EQ(s->pixels()[i], 255) << name;
    }
}

TEST(ArtLibrary, ProductsDifferPairwiseInShapeAndPicture) {
    const art::Library& lib = art::BuildLibrary();
    std::vector<Thumb> thumbs;
    // Made once for each product, since the loops below compare 780 pairs.
    for (int i = 0; i < 40; ++i) thumbs.push_back(MakeThumb(*lib.Get(std::to_string(i))));
    for (int i = 0; i < 40; ++i)
        for (int j = i + 1; j < 40; ++j) {
            SCOPED_TRACE("products " + std::to_string(i) + " and " + std::to_string(j));
            // Both limits must hold. A recoloured copy of one outline fails here, and two outlines
            // that differ while the pictures come out nearly alike fail on colour.
            EXPECT_GE(ShapeDistance(thumbs[i], thumbs[j]), 0.05);
            EXPECT_GE(ColourDistance(thumbs[i], thumbs[j]), 0.03);
        }
    // Not all the same proportions: some are tall, some wide.
    int tall = 0, wide = 0;
    for (int i = 0; i < 40; ++i) {
        const engine::SpritePtr s = lib.Get(std::to_string(i));
        // Adds 1 when the height exceeds the width by more than 15 percent: 100 wide and 120 high
        // counts as tall, 100 by 110 does not.
        tall += s->height > s->width * 1.15;
        wide += s->width > s->height * 1.15;
    }
    EXPECT_GE(tall, 5);
    EXPECT_GE(wide, 5);
}

TEST(ArtLibrary, VariantsAndAnimationFramesAreVisiblyDifferent) {
    const art::Library& lib = art::BuildLibrary();
    struct Pair {
        std::string a, b;
    };
    std::vector<Pair> pairs = {{"machine", "machine_b"},     {"packer", "packer_b"},
                               {"toggle_on", "toggle_off"},  {"sound_on", "sound_off"},
                               {"music_on", "music_off"},    {"button_green", "button_green_pressed"},
                               {"button_grey", "button_grey_pressed"}, {"box", "box_packed"}};
    for (int i = 0; i < 6; ++i) {
        pairs.push_back({"worker" + std::to_string(i), "worker" + std::to_string(i) + "_b"});
        // Starting at i + 1 gives each pair once: 15 among the workers and 15 among the walls.
        // With the six frame pairs and the eight listed above, 44 are checked.
        for (int j = i + 1; j < 6; ++j) {
            pairs.push_back({"worker" + std::to_string(i), "worker" + std::to_string(j)});
            pairs.push_back({"wall" + std::to_string(i), "wall" + std::to_string(j)});
        }
    }
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.a + " vs " + p.b);
        const engine::SpritePtr a = lib.Get(p.a), b = lib.Get(p.b);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Frames may differ in a small moving part only, so one percent is enough, for example 100
        // pixels of a 100x100 picture.
        EXPECT_GE(ChangedShare(*a, *b), 0.01);
    }
}

TEST(ArtLibrary, DrawingIsDeterministicAndCached) {
    const art::Library first = art::DrawLibrary();
    const art::Library second = art::DrawLibrary();
    // Equal counts, together with finding each name of the first in the second, mean that both
    // hold the same set of names.
    ASSERT_EQ(first.sprites.size(), second.sprites.size());
    for (const auto& [name, s] : first.sprites) {
        const engine::SpritePtr t = second.Get(name);
        ASSERT_NE(t, nullptr) << name;
        // The two must be separate objects; if DrawLibrary handed out shared sprites, comparing
        // the pixels would prove nothing.
        EXPECT_NE(s.get(), t.get());
        EXPECT_EQ(s->width, t->width) << name;
        EXPECT_EQ(s->height, t->height) << name;
        EXPECT_TRUE(s->pixels() == t->pixels()) << name;
    }
    // BuildLibrary, unlike DrawLibrary, returns the same library on each call, so the sprite
    // pointers agree too.
    EXPECT_EQ(&art::BuildLibrary(), &art::BuildLibrary());
    EXPECT_EQ(art::BuildLibrary().Get("coin").get(), art::BuildLibrary().Get("coin").get());
}

// ---- rasteriser -----------------------------------------------------------------------

double Coverage(const art::Canvas& c) {
    // For a single opaque shape this sum is its area in pixels: a full pixel adds 1 and one that
    // is half covered adds 0.5.
    double sum = 0;
    for (std::size_t i = 3; i < c.Pixels().size(); i += 4) sum += c.Pixels()[i] / 255.0;
    return sum;
}

TEST(Canvas2D, FilledAndStrokedShapesCoverTheirExactArea) {
    const double pi = 3.14159265358979;
    struct Case {
        const char* what;
        std::function<void(art::Canvas&)> draw;
        double area;
    };
    // Opaque, so the alpha of a pixel is its coverage.
    const art::Color ink{0.2f, 0.4f, 0.8f, 1};
    // Rounding four corners with radius r removes (4 - pi) * r * r, so the 40x30 rectangle with
    // radius 10 keeps about 1200 - 85.8 = 1114.2. The star is ten triangles of half 25 * 10 *
    // sin(36 degrees), about 734.7 together. A stroke of width 4 reaches 2 pixels to each side of
    // its path, which gives 44 * 44 - 36 * 36 = 640, less about 3.4 for the round outer corners.
    const Case cases[] = {
        {"rectangle at fractional edges", [&](art::Canvas& c) { c.Fill(art::Path().Rect(10.25f, 10.5f, 20.5f, 15.25f), ink); },
         20.5 * 15.25},
        {"circle", [&](art::Canvas& c) { c.Fill(art::Path().Circle(32, 32, 20), ink); }, pi * 400},
        {"rounded rectangle", [&](art::Canvas& c) { c.Fill(art::Path().RoundRect(12, 17, 40, 30, 10), ink); },
         1200 - (4 - pi) * 100},
        {"concave star", [&](art::Canvas& c) { c.Fill(art::Path().Star(32, 32, 25, 10, 5), ink); },
         5 * 25 * 10 * std::sin(pi / 5)},
        {"even-odd ring of squares",
         [&](art::Canvas& c) { c.Fill(art::Path().Rect(12, 12, 40, 40).Rect(22, 22, 20, 20), ink, art::FillRule::EvenOdd); },
         1600 - 400},
        {"nonzero union of squares",
         [&](art::Canvas& c) { c.Fill(art::Path().Rect(12, 12, 40, 40).Rect(22, 22, 20, 20), ink, art::FillRule::NonZero); },
         1600},
        {"thick line with round caps", [&](art::Canvas& c) { c.Line(10, 32, 50, 32, ink, 6); }, 40 * 6 + pi * 9},
        {"stroked square outline", [&](art::Canvas& c) { c.Stroke(art::Path().Rect(12, 12, 40, 40), ink, 4); },
         44 * 44 - 36 * 36 - (4 - pi) * 4},
        {"scaled by the transform", [&](art::Canvas& c) { c.Scale(2, 2); c.Fill(art::Path().Rect(3, 4, 10, 5), ink); },
         20 * 10},
        {"clipped to a half", [&](art::Canvas& c) {
             // The clip ends at x = 32 and the square starts at 12, so 20 of its 40 columns
             // remain.
             c.PushClip(art::Path().Rect(0, 0, 32, 64));
             c.Fill(art::Path().Rect(12, 12, 40, 40), ink);
             c.PopClip();
         }, 20 * 40},
    };
    for (const Case& k : cases) {
        // A new canvas for each case, so neither the paint nor the scale set by one case reaches
        // the next.
        art::Canvas c(64, 64);
        k.draw(c);
        EXPECT_NEAR(Coverage(c), k.area, k.area * 0.01) << k.what;
    }
    // Edges are anti-aliased: a left edge at x = 10.25 leaves three quarters of its pixel,
    // a top edge at y = 10.5 about half.
    art::Canvas c(64, 64);
    c.Fill(art::Path().Rect(10.25f, 10.5f, 20.5f, 15.25f), ink);
    EXPECT_NEAR(c.Get(10, 20).a, 0.75, 0.02);
    EXPECT_NEAR(c.Get(20, 10).a, 0.5, 0.11);
    EXPECT_NEAR(c.Get(20, 20).a, 1.0, 0.001);
    EXPECT_NEAR(c.Get(9, 20).a, 0.0, 0.001);
}

TEST(Canvas2D, SourceOverOnStraightAlphaAndGradients) {
    struct Case {
        const char* what;
        // Laid on a canvas with nothing drawn on it yet, the bottom layer first.
        std::vector<art::Color> layers;
        art::Color expect;
    };
    // Result alpha is top + bottom * (1 - top), and each colour is weighted by its share of that.
    // Half green over half red gives 0.5 + 0.25 = 0.75, hence green 0.5 / 0.75 = 2/3 and red 0.25
    // / 0.75 = 1/3.
    const Case cases[] = {
        {"half red over opaque blue", {{0, 0, 1, 1}, {1, 0, 0, 0.5f}}, {0.5f, 0, 0.5f, 1}},
        {"half red over nothing keeps its colour", {{1, 0, 0, 0.5f}}, {1, 0, 0, 0.5f}},
        {"half green over half red", {{1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}}, {1.0f / 3, 2.0f / 3, 0, 0.75f}},
        {"opaque replaces", {{1, 1, 0, 0.3f}, {0, 0, 1, 1}}, {0, 0, 1, 1}},
    };
    for (const Case& k : cases) {
        art::Canvas c(4, 4);
        for (const art::Color& l : k.layers) c.FillAll(l);
        const art::Color got = c.Get(1, 1);
        EXPECT_NEAR(got.r, k.expect.r, 0.01) << k.what;
        EXPECT_NEAR(got.g, k.expect.g, 0.01) << k.what;
        EXPECT_NEAR(got.b, k.expect.b, 0.01) << k.what;
        EXPECT_NEAR(got.a, k.expect.a, 0.01) << k.what;
    }
    art::Canvas g(1, 10);
    // Colours are taken at pixel centres, so row 0 sits at 0.5 of 10 and keeps 0.95 of the red
    // instead of all of it.
    g.FillAll(art::Paint::Vertical(0, {1, 0, 0, 1}, 10, {0, 0, 1, 1}));
    EXPECT_NEAR(g.Get(0, 5).r, 0.45, 0.01);  // pixel centre at y = 5.5
    EXPECT_NEAR(g.Get(0, 5).b, 0.55, 0.01);
    EXPECT_NEAR(g.Get(0, 0).r, 0.95, 0.01);
    art::Canvas h(10, 1);
    h.FillAll(art::Paint::Linear({0, 0}, {0, 0, 0, 1}, {10, 0}, {1, 1, 1, 1}));
    // The centre of column 7 is at 7.5 of 10.
    EXPECT_NEAR(h.Get(7, 0).g, 0.75, 0.01);
}

// ---- sounds ---------------------------------------------------------------------------

const char* const kEffects[] = {"OpenPanel",        "ClosePanel",        "ButtonClick",       "OnLevelUp",
                                "NotEnough",        "BoosterActivated",  "OnUpgrade",         "OnFloorUnlocked",
                                "OnGotMoneyFromTruck", "RateMePanelAppear", "GetCoinsReward", "OnVideoWatched"};

// Returns a pointer into clips, so the vector must outlive its use, or null when no clip has the
// name. The tests pass the shared vector from BuildSounds, which stays in place between calls.
const art::Clip* Find(const std::vector<art::Clip>& clips, const std::string& name) {
    for (const art::Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// peak is the largest magnitude and rms the loudness. meanStep is the average change from one
// sample to the next, the yardstick for the seam of the music loop.
struct Level {
    double peak = 0, rms = 0, meanStep = 0;
};

// rms first gathers the sum of squares and becomes a root mean square only at the end. The clip
// needs at least two samples, because n samples have n - 1 steps to divide by.
Level Measure(const art::Clip& c) {
    Level l;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const double v = c.samples[i];
        l.peak = std::max(l.peak, std::fabs(v));
        l.rms += v * v;
        if (i > 0) l.meanStep += std::fabs(v - c.samples[i - 1]);
    }
    l.rms = std::sqrt(l.rms / c.samples.size());
    l.meanStep /= c.samples.size() - 1;
    return l;
}

TEST(SoundSynth, EveryClipIsPresentAudibleWithinBoundsAndNeverClips) {
    const std::vector<art::Clip>& clips = art::BuildSounds();
    std::set<std::string> names;
    for (const art::Clip& c : clips) names.insert(c.name);
    EXPECT_EQ(names.size(), clips.size()) << "clip names repeat";
    // The twelve effects and the music. As the names do not repeat and all thirteen are looked up
    // below, there is no room for a clip that goes unchecked.
    EXPECT_EQ(clips.size(), 13u);
    struct Case {
        std::string name;
        double minSeconds, maxSeconds;
    };
    std::vector<Case> cases;
    // At 44100 samples a second the lower bound is 2205 samples.
    for (const char* e : kEffects) cases.push_back({e, 0.05, 1.2});
    // The music is long enough that its repeats do not wear on an hour of play.
    cases.push_back({"Music", 80, 120});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const art::Clip* c = Find(clips, k.name);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->sampleRate, 44100);
        const double seconds = static_cast<double>(c->samples.size()) / c->sampleRate;
        EXPECT_GE(seconds, k.minSeconds);
        EXPECT_LE(seconds, k.maxSeconds);
        // Checked before measuring, because std::max(peak, NaN) keeps the old peak and the peak
        // limits would not notice a NaN.
        for (float v : c->samples) ASSERT_TRUE(std::isfinite(v));
        const Level l = Measure(*c);
        // The upper limit leaves headroom below full scale at 1; the two lower ones fail a clip
        // that is present but close to silent.
        EXPECT_LE(l.peak, 0.9);
        EXPECT_GE(l.peak, 0.3);
        EXPECT_GE(l.rms, 0.03);
    }
}

TEST(SoundSynth, EffectsStartAndEndInSilenceAndDifferFromEachOther) {
    const std::vector<art::Clip>& clips = art::BuildSounds();
    std::vector<const art::Clip*> effects;
    for (const char* e : kEffects) {
        const art::Clip* c = Find(clips, e);
        ASSERT_NE(c, nullptr) << e;
        effects.push_back(c);
        // A clip that starts or stops away from zero makes the output jump, which is heard as a
        // click.
        EXPECT_LE(std::fabs(c->samples.front()), 0.01) << e;
        EXPECT_LE(std::fabs(c->samples.back()), 0.01) << e;
    }
    for (std::size_t i = 0; i < effects.size(); ++i)
        for (std::size_t j = i + 1; j < effects.size(); ++j) {
            // Compare the overlapping start, normalised: different effects share little.
            const std::vector<float>& a = effects[i]->samples;
            const std::vector<float>& b = effects[j]->samples;
            const std::size_t n = std::min(a.size(), b.size());
            double dot = 0, na = 0, nb = 0;
            for (std::size_t k = 0; k < n; ++k) {
                dot += a[k] * b[k];
                na += a[k] * a[k];
                nb += b[k] * b[k];
            }
            // Dividing by both energies cancels volume, so a louder copy still scores 1, and fabs
            // makes an inverted copy score 1 as well. The tiny constant keeps the division defined
            // if a clip is silent.
            EXPECT_LT(std::fabs(dot) / std::sqrt(na * nb + 1e-12), 0.9) << effects[i]->name << " vs " << effects[j]->name;
        }
}

TEST(SoundSynth, MusicLoopsWithoutAJump) {
    const art::Clip* music = Find(art::BuildSounds(), "Music");
    ASSERT_NE(music, nullptr);
    const std::vector<float>& s = music->samples;
    // Going from the last sample back to the first is no bigger than an average step of
    // the wave (a loop that was cut instead of closed jumps by about its loudness).
    const Level l = Measure(*music);
    EXPECT_LE(std::fabs(s.front() - s.back()), l.meanStep);
    // And the slope carries on through the seam.
    const double before = s[s.size() - 1] - s[s.size() - 2], after = s[1] - s[0];
    EXPECT_LE(std::fabs(after - before), 2 * l.meanStep);
    // The end is not simply faded to silence: the music plays through the seam.
    double tail = 0;
    // A tenth of a second at 44100 samples a second; the clip must be at least that long or the
    // start index wraps around.
    for (std::size_t i = s.size() - 4410; i < s.size(); ++i) tail += s[i] * s[i];
    EXPECT_GE(std::sqrt(tail / 4410), 0.02);
}

TEST(SoundSynth, SynthesisIsDeterministic) {
    // Two separate runs, compared sample by sample with no tolerance, so the result may not depend
    // on a clock or an unseeded random source.
    const std::vector<art::Clip> a = art::SynthesizeSounds();
    const std::vector<art::Clip> b = art::SynthesizeSounds();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_TRUE(a[i].samples == b[i].samples) << a[i].name;
    }
    EXPECT_EQ(&art::BuildSounds(), &art::BuildSounds());
}

}  // namespace
