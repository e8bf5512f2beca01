/*
 * Builds picture packs in memory, hands them to a PackArtCache and asks for the pictures again by
 * key. Pixels makes repeatable bytes, so calling it twice with one seed gives both the packed
 * picture and the expected answer. A successful Find uses its picture up, so the order of the
 * finds and of the counts read between them matters. The last test installs a cache for the whole
 * process and takes it out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ArtCache.h"
#include "engine/Sprite.h"
#include "hosts/web/ArtPack.h"

using engine::ArtKey;
using web::AppendArtEntry;
using web::PackArtCache;

namespace {

// The bytes step by 7 and wrap at 256, so seed 9 gives 9, 16, 23 and so on. Two different seeds
// differ in every byte, which tells two drawings of one picture apart.
std::vector<std::uint8_t> Pixels(int w, int h, std::uint8_t seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(seed + i * 7);
    return px;
}

std::string Pack(const std::vector<std::pair<ArtKey, std::vector<std::uint8_t>>>& entries) {
    std::string pack(web::kArtPackMagic);
    for (const auto& [key, px] : entries) AppendArtEntry(pack, key, px);
    return pack;
}

// Tests pass temporary packs that are gone after the statement, so their later finds hold only if
// the cache keeps its own copy of the bytes.
bool Add(PackArtCache& cache, const std::string& pack, std::string& error) {
    return cache.Add(reinterpret_cast<const std::uint8_t*>(pack.data()), pack.size(), error);
}

const ArtKey kSky{0x1122334455667788ull, "sky", 5, 3};
const ArtKey kCoin{0x8877665544332211ull, "coin", 2, 2};

TEST(ArtPack, GivesEachPictureBackByItsHashOnceExactly) {
    const auto sky = Pixels(5, 3, 1), coin = Pixels(2, 2, 9);
    PackArtCache cache;
    std::string error;
    ASSERT_TRUE(Add(cache, Pack({{kSky, sky}, {kCoin, coin}}), error)) << error;
    EXPECT_EQ(cache.size(), 2u);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(cache.Find(kCoin, got));
    EXPECT_EQ(got, coin);
    ASSERT_TRUE(cache.Find(kSky, got));
    EXPECT_EQ(got, sky);
    EXPECT_FALSE(cache.Find(kSky, got)) << "handed out once, then let go";
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytesHeld(), 0u) << "the pack too, once all its pictures are out";
    EXPECT_EQ(cache.hits(), 2);
    EXPECT_EQ(cache.misses(), 1);
}

TEST(ArtPack, AHashWhoseNameOrSizeDisagreesIsAMiss) {
    PackArtCache cache;
    std::string error;
    ASSERT_TRUE(Add(cache, Pack({{kSky, Pixels(5, 3, 1)}}), error));
    std::vector<std::uint8_t> got;
    // 3x5 has the same 15 pixels as 5x3, so comparing byte counts alone would not catch it. None
    // of these misses may use up the entry, as the find after the loop shows.
    for (const ArtKey& wrong : {ArtKey{kSky.hash, "cloud", 5, 3}, ArtKey{kSky.hash, "sky", 3, 5}, ArtKey{kSky.hash, "sky", 5, 4},
                                ArtKey{kSky.hash + 1, "sky", 5, 3}})
        EXPECT_FALSE(cache.Find(wrong, got)) << wrong.name << " " << wrong.width << "x" << wrong.height;
    EXPECT_TRUE(cache.Find(kSky, got));
}

TEST(ArtPack, ADamagedPackKeepsWhatCameBeforeTheDamageAndSaysWhatItFound) {
    const std::string good = Pack({{kSky, Pixels(5, 3, 1)}, {kCoin, Pixels(2, 2, 9)}});
    // A prefix of the two-entry pack, so its length marks where the second entry starts; five
    // bytes more end inside that entry's head.
    const std::string oneEntry = Pack({{kSky, Pixels(5, 3, 1)}});
    std::string huge(web::kArtPackMagic);
    // No pixels follow, yet the expected error names the size: the size has to be checked before
    // the length, or this would be reported as cut short.
    AppendArtEntry(huge, {1, "big", 5000, 10}, {});
    std::string empty(web::kArtPackMagic);
    AppendArtEntry(empty, {1, "none", 0, 4}, {});
    const struct {
        const char* what;
        std::string bytes;
        std::size_t kept;
        const char* error;
    } cases[] = {
        {"not a pack", "PNG....", 0, "not a picture pack"},
        {"nothing", "", 0, "not a picture pack"},
        {"the second entry's pixels cut short", good.substr(0, good.size() - 3), 1, "picture 1 is cut short"},
        {"the second entry's head cut short", good.substr(0, oneEntry.size() + 5), 1, "picture 1 is cut short"},
        {"a picture larger than any the game has", huge, 0, "picture 0 has a size of 5000x10"},
        {"a picture of no size", empty, 0, "picture 0 has a size of 0x4"},
    };
    for (const auto& c : cases) {
        PackArtCache cache;
        std::string error;
        EXPECT_FALSE(Add(cache, c.bytes, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(cache.size(), c.kept) << c.what;
    }
    // Just the magic: a pack with no pictures, which is no fault.
    PackArtCache cache;
    std::string error;
    EXPECT_TRUE(Add(cache, std::string(web::kArtPackMagic), error));
}

TEST(ArtPack, ReadsAPackWrittenIntoItsOwnRoomAndTheLaterOfTwoPacksCounts) {
    PackArtCache cache;
    const std::string first = Pack({{kSky, Pixels(5, 3, 1)}, {kCoin, Pixels(2, 2, 9)}});
    std::uint8_t* room = cache.Reserve(first.size());
    ASSERT_NE(room, nullptr);
    std::copy(first.begin(), first.end(), room);
    std::string error;
    ASSERT_TRUE(cache.Take(error)) << error;
    // A second pack with the sky again, drawn differently: that one is handed out.
    ASSERT_TRUE(Add(cache, Pack({{kSky, Pixels(5, 3, 77)}}), error));
    // The second sky takes the place of the first instead of adding a third picture.
    EXPECT_EQ(cache.size(), 2u);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(cache.Find(kSky, got));
    EXPECT_EQ(got, Pixels(5, 3, 77));
    // The second pack went once its one picture was out. The first stays whole, its replaced sky
    // included, until the coin is taken.
    EXPECT_EQ(cache.bytesHeld(), first.size()) << "the first pack still holds the coin";
    ASSERT_TRUE(cache.Find(kCoin, got));
    EXPECT_EQ(cache.bytesHeld(), 0u);
    EXPECT_EQ(got, Pixels(2, 2, 9));
    EXPECT_EQ(cache.Reserve(PackArtCache::kMaxPack + 1), nullptr);
    // A pack whose every picture a later one brings again is let go at once.
    PackArtCache twice;
    const std::string older = Pack({{kSky, Pixels(5, 3, 1)}}), newer = Pack({{kSky, Pixels(5, 3, 2)}});
    ASSERT_TRUE(Add(twice, older, error));
    ASSERT_TRUE(Add(twice, newer, error));
    // Both packs have the same length, so keeping the older one as well would show as twice this
    // number.
    EXPECT_EQ(twice.bytesHeld(), newer.size());
    EXPECT_FALSE(PackArtCache().Take(error)) << "nothing reserved";
}

TEST(ArtPack, ALazySpriteTakesItsPixelsFromThePackInsteadOfDrawingThem) {
    auto cache = std::make_shared<PackArtCache>();
    const auto baked = Pixels(5, 3, 40);
    std::string error;
    ASSERT_TRUE(Add(*cache, Pack({{kSky, baked}}), error));
    engine::SetArtCache(cache);
    int drawn = 0;
    auto paint = [&drawn] {
        ++drawn;
        return Pixels(5, 3, 0);
    };
    auto fromPack = engine::Sprite::Lazy("sky", 5, 3, paint, kSky.hash);
    // Name and size match the packed picture; the flipped lowest bit of the hash is the sole
    // difference, so this sprite has to be painted.
    auto notInPack = engine::Sprite::Lazy("sky", 5, 3, paint, kSky.hash ^ 1);
    EXPECT_EQ(fromPack->pixels(), baked);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(notInPack->pixels(), Pixels(5, 3, 0));
    EXPECT_EQ(drawn, 1);
    // The installed cache outlives the test's own pointer; left in place, it would answer sprites
    // made by later tests.
    engine::SetArtCache(nullptr);
}

}  // namespace
