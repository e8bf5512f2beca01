// A lazy sprite with a hash takes its pixels from the art cache when the cache has them
// right, and otherwise draws them and offers them to it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ArtCache.h"
#include "engine/Sprite.h"

namespace {

// Byte i is seed + 7 * i, wrapped to 8 bits, with four bytes per pixel: seed 1 gives 1, 8, 15 and
// so on. Two seeds below 256 differ at every byte, so a picture from the cache cannot pass for a
// drawn one.
std::vector<std::uint8_t> Pattern(int w, int h, std::uint8_t seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(seed + i * 7);
    return px;
}

// A backend that records what it is asked and answers as told, even wrongly.
struct ScriptedCache : engine::ArtCache {
    bool hasEntry = false;
    std::vector<std::uint8_t> entry;
    bool claimsHit = false;  // says true even without an entry that fits
    int finds = 0, keeps = 0;
    engine::ArtKey lastKey;
    std::vector<std::uint8_t> kept;
    bool Find(const engine::ArtKey& key, std::vector<std::uint8_t>& rgba) override {
        ++finds;
        lastKey = key;
        // The buffer is filled even when the entry has the wrong size and the answer is false, so
        // the sprite must also ignore what a failed lookup left in it.
        if (hasEntry) rgba = entry;
        return claimsHit || (hasEntry && entry.size() == key.bytes());
    }
    void Keep(const engine::ArtKey& key, const std::vector<std::uint8_t>& rgba) override {
        ++keeps;
        lastKey = key;
        kept = rgba;
    }
};

// The installed cache is global state. Clearing it in the destructor keeps it from reaching the
// next case or test, also when a fatal assertion returns early.
struct CacheInstalled {
    explicit CacheInstalled(std::shared_ptr<engine::ArtCache> c) { engine::SetArtCache(std::move(c)); }
    ~CacheInstalled() { engine::SetArtCache(nullptr); }
};

TEST(ArtCache, ALazySpriteAsksTheCacheBeforeItDraws) {
    constexpr int kW = 5, kH = 3;
    const std::vector<std::uint8_t> drawn = Pattern(kW, kH, 1), cached = Pattern(kW, kH, 99);
    struct Case {
        const char* what;
        bool installed;
        // 0 stands for no hash, which turns caching off for that sprite.
        engine::ArtHash hash;
        bool hasEntry;
        std::vector<std::uint8_t> entry;
        bool claimsHit;
        int finds, paints, keeps;
        bool fromCache;
    };
    // A 5 x 3 picture takes 60 bytes. The entry one row taller has 80 and the one a column
    // narrower has 48, so both must be refused by size, the second even though the backend reports
    // a hit.
    const Case cases[] = {
        {"a hit is not drawn", true, 42, true, cached, false, 1, 0, 0, true},
        {"a miss is drawn and kept", true, 42, false, {}, false, 1, 1, 1, false},
        {"an entry of another size is drawn again", true, 42, true, Pattern(kW, kH + 1, 99), false, 1, 1, 1, false},
        {"a backend claiming a short entry is not believed", true, 42, true, Pattern(kW - 1, kH, 99), true, 1, 1, 1, false},
        {"a backend claiming a hit it lacks is not believed", true, 42, false, {}, true, 1, 1, 1, false},
        {"no hash: the cache is never asked", true, 0, true, cached, false, 0, 1, 0, false},
        {"no cache installed: drawn", false, 42, true, cached, false, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cache = std::make_shared<ScriptedCache>();
        cache->hasEntry = c.hasEntry;
        cache->entry = c.entry;
        cache->claimsHit = c.claimsHit;
        // When nothing is installed the scripted cache still exists, so its counters can show that
        // it was not called.
        CacheInstalled installed(c.installed ? cache : nullptr);
        int paints = 0;
        // The painter counts its own runs, which shows whether the pixels were drawn or came from
        // the cache.
        auto sprite = engine::Sprite::Lazy("pic", kW, kH, [&] { return ++paints, drawn; }, c.hash);
        EXPECT_FALSE(sprite->drawn());
        const auto& px = sprite->pixels();
        EXPECT_TRUE(sprite->drawn());
        EXPECT_EQ(px, c.fromCache ? cached : drawn);
        // A second read must return the same buffer. It comes before the counters are checked, so
        // another lookup or paint would show up there.
        EXPECT_EQ(&sprite->pixels(), &px);  // asked once
        EXPECT_EQ(cache->finds, c.finds);
        EXPECT_EQ(paints, c.paints);
        EXPECT_EQ(cache->keeps, c.keeps);
        if (c.keeps > 0) {
            EXPECT_EQ(cache->kept, drawn);
        }
        // With neither call made, lastKey was never filled in. After a miss it holds the key given
        // to Keep, after a hit the one given to Find.
        if (c.finds + c.keeps > 0) {
            EXPECT_EQ(cache->lastKey.hash, c.hash);
            EXPECT_EQ(cache->lastKey.name, "pic");
            EXPECT_EQ(cache->lastKey.width, kW);
            EXPECT_EQ(cache->lastKey.height, kH);
        }
    }
}

TEST(ArtCache, MemoryCacheGivesBackWhatItKeptUnderItsHashOnly) {
    engine::MemoryArtCache cache;
    const std::vector<std::uint8_t> a = Pattern(2, 2, 3), b = Pattern(2, 2, 4);
    cache.Keep({1, "a", 2, 2}, a);
    cache.Keep({2, "b", 2, 2}, b);
    // 1 x 2 pixels are 8 bytes, while the key asks for 16.
    cache.Keep({3, "short", 2, 2}, Pattern(1, 2, 5));  // not the size the key says: refused
    EXPECT_EQ(cache.size(), 2u);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(cache.Find({1, "a", 2, 2}, out));
    EXPECT_EQ(out, a);
    ASSERT_TRUE(cache.Find({2, "", 2, 2}, out));  // the name is not what finds it
    EXPECT_EQ(out, b);
    EXPECT_FALSE(cache.Find({3, "short", 2, 2}, out));
    EXPECT_FALSE(cache.Find({1, "a", 2, 3}, out));  // the right hash at another size
    EXPECT_FALSE(cache.Find({4, "a", 2, 2}, out));
    // Failed lookups count as finds too: five were made and two hit.
    EXPECT_EQ(cache.finds(), 5);
    EXPECT_EQ(cache.hits(), 2);
}

TEST(ArtCache, TheHashIsFnv1aAndChainsInOrder) {
    // Published FNV-1a 64 values.
    EXPECT_EQ(engine::HashArt(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(engine::HashArt("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(engine::HashArt("foobar"), 0x85944171f73967e8ull);
    // The second argument is the hash so far, so hashing in pieces equals hashing the joined text.
    EXPECT_EQ(engine::HashArt("bar", engine::HashArt("foo")), engine::HashArt("foobar"));
    EXPECT_NE(engine::HashArt(1, engine::HashArt(2, 0)), engine::HashArt(2, engine::HashArt(1, 0)));
    // Every byte of a number counts.
    EXPECT_NE(engine::HashArt(std::int64_t{1} << 40, 7), engine::HashArt(0, 7));
    // Both share their low 32 bits, so they differ only if the number is widened with its sign
    // before hashing.
    EXPECT_NE(engine::HashArt(-1, 7), engine::HashArt(0xffffffff, 7));
}

}  // namespace
