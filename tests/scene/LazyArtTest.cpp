// Pictures and sounds are made on first use: a headless game draws and synthesises
// nothing, and what is made late is the same as what is made at once.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/ArtCache.h"
#include "engine/Runtime.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/art/Art.h"
#include "scene/art/SoundSynth.h"

namespace {

std::set<std::string> Drawn() {
    std::set<std::string> out;
    for (const auto& [name, s] : art::BuildLibrary().sprites)
        if (s->drawn()) out.insert(name);
    return out;
}

std::set<std::string> Synthesised() {
    std::set<std::string> out;
    for (const std::string& n : art::SoundNames())
        if (auto c = scene::Clip(n); c && c->synth && !c->synth->make) out.insert(n);
    return out;
}

// Each test runs in a process of its own under ctest, so nothing was drawn before;
// run together with others, it still checks that this game drew nothing new.
TEST(LazyArt, AHeadlessGameDrawsAndSynthesisesNothing) {
    const std::set<std::string> drawnBefore = Drawn(), synthBefore = Synthesised();
    {
        engine::Runtime rt;
        scene::BuildGameScene(rt);
        rt.Boot();
        // Through the first floor's choice, with its sounds, and some play.
        for (const char* path : {"Canvas/PanelChooseItem/Body/Next", "Canvas/PanelChooseItem/Body/Next",
                                 "Canvas/PanelChooseItem/Body/Done"}) {
            rt.Step(1.f / 60);
            if (engine::GameObject* o = rt.scene().Find(path)) rt.Press(*o);
        }
        for (int i = 0; i < 600; ++i) rt.Step(1.f / 60);
        EXPECT_GT(rt.audio().playedTotal, 0u);  // sounds were played, and only recorded
    }
    EXPECT_EQ(Drawn(), drawnBefore);
    EXPECT_EQ(Synthesised(), synthBefore);
}

TEST(LazyArt, ASpriteDrawnLateMatchesOneDrawnAtOnce) {
    const art::Library eager = art::DrawLibrary();
    const art::Library& lazy = art::BuildLibrary();
    ASSERT_EQ(eager.sprites.size(), lazy.sprites.size());
    for (const auto& [name, s] : eager.sprites) {
        const engine::SpritePtr l = lazy.Get(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_TRUE(s->drawn());
        EXPECT_EQ(l->width, s->width) << name;
        EXPECT_EQ(l->height, s->height) << name;
        const auto& px = l->pixels();
        EXPECT_TRUE(l->drawn());
        ASSERT_EQ(px.size(), static_cast<std::size_t>(l->width) * l->height * 4) << name;
        EXPECT_TRUE(px == s->pixels()) << name;
        EXPECT_EQ(&l->pixels(), &px);  // drawn once
    }
}

// Pictures kept by the art cache are the ones drawn, and a later library takes every
// picture from it without drawing.
TEST(LazyArt, PicturesKeptInTheArtCacheAreTheDrawnOnes) {
    const art::Library eager = art::DrawLibrary();  // no cache yet: every picture drawn
    auto cache = std::make_shared<engine::MemoryArtCache>();
    engine::SetArtCache(cache);
    std::set<engine::ArtHash> hashes;
    std::size_t lazy = 0;
    for (const auto& [name, s] : art::BuildLibrary().sprites) {
        if (!s->painter) continue;
        ++lazy;
        EXPECT_NE(s->painter->hash, 0u) << name;
        hashes.insert(s->painter->hash);
        EXPECT_TRUE(s->pixels() == eager.Get(name)->pixels()) << name;
    }
    EXPECT_GT(lazy, 100u);
    EXPECT_EQ(lazy, art::BuildLibrary().sprites.size());  // every picture waits for its first use
    EXPECT_EQ(hashes.size(), lazy);  // no two pictures share an entry
    EXPECT_EQ(cache->size(), lazy);
    EXPECT_EQ(cache->hits(), 0);

    const art::Library again = art::DrawLibrary();
    EXPECT_EQ(cache->hits(), static_cast<int>(lazy));
    for (const auto& [name, s] : again.sprites) {
        EXPECT_TRUE(s->pixels() == eager.Get(name)->pixels()) << name;
        if (s->painter) {
            EXPECT_EQ(s->painter->hash, art::BuildLibrary().Get(name)->painter->hash) << name;
        }
    }
    engine::SetArtCache(nullptr);
}

TEST(LazyArt, AClipSynthesisedLateMatchesTheWholeSet) {
    const std::vector<art::Clip> all = art::SynthesizeSounds();
    ASSERT_EQ(all.size(), art::SoundNames().size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(art::SoundNames()[i], all[i].name);
        engine::AudioClipPtr c = scene::Clip(all[i].name);
        ASSERT_NE(c, nullptr) << all[i].name;
        EXPECT_EQ(c->sampleRate, all[i].sampleRate);
        EXPECT_TRUE(c->pcm() == all[i].samples) << all[i].name;
        EXPECT_FLOAT_EQ(c->length(), static_cast<float>(all[i].samples.size()) / all[i].sampleRate);
    }
    EXPECT_TRUE(art::SynthesizeSound("NoSuchSound").samples.empty());
}

}  // namespace
