#pragma once
// Pictures kept between runs, so a start shows its first screen without drawing it.
//
// A lazy sprite made with a hash (Sprite::Lazy) asks the installed cache for its pixels
// the first time they are wanted, and draws them only when the cache has none; what it
// drew it hands back with Keep. The hash stands for everything that decides the pixels
// (the drawing code's revision, the picture's name and size), so a cache may be shared by
// runs, builds and processes: a different drawing has a different hash.
//
// A backend gives back exactly the bytes it was given, or nothing: an entry it cannot
// check (wrong size, damaged, unreadable) is a miss, and the picture is drawn again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {

using ArtHash = std::uint64_t;

// 64-bit FNV-1a, chained: HashArt(b, HashArt(a)) hashes a then b.
inline constexpr ArtHash kArtHashSeed = 0xcbf29ce484222325ull;
constexpr ArtHash HashArt(std::string_view bytes, ArtHash h = kArtHashSeed) {
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}
constexpr ArtHash HashArt(std::int64_t v, ArtHash h) {
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
        h *= 0x100000001b3ull;
    }
    return h;
}

// What a cache is asked for: the hash finds the entry; the name and size are there for
// checking and for people reading a cache.
struct ArtKey {
    ArtHash hash = 0;
    std::string_view name;
    int width = 0, height = 0;
    std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

class ArtCache {
public:
    virtual ~ArtCache() = default;
    // Fills `rgba` with the key's bytes() bytes of straight RGBA kept under key.hash and
    // says true; false (rgba unspecified) when there is no such entry that checks out.
    virtual bool Find(const ArtKey& key, std::vector<std::uint8_t>& rgba) = 0;
    // Pixels just drawn for the key (bytes() of them); the backend may keep them.
    virtual void Keep(const ArtKey& key, const std::vector<std::uint8_t>& rgba) = 0;
};

// The cache lazy sprites consult, for the whole process (sprites are shared by every
// runtime). None at first: every picture is drawn. Install it before the first picture
// is drawn; pictures already drawn keep their pixels.
void SetArtCache(std::shared_ptr<ArtCache> cache);
std::shared_ptr<ArtCache> CurrentArtCache();

// Keeps entries in memory: for tests, and for a host that fills it from a baked blob.
class MemoryArtCache : public ArtCache {
public:
    bool Find(const ArtKey& key, std::vector<std::uint8_t>& rgba) override;
    void Keep(const ArtKey& key, const std::vector<std::uint8_t>& rgba) override;
    std::size_t size() const;
    int finds() const { return finds_; }
    int hits() const { return hits_; }

private:
    mutable std::mutex mutex_;
    std::map<ArtHash, std::vector<std::uint8_t>> entries_;
    int finds_ = 0, hits_ = 0;
};

}  // namespace engine
