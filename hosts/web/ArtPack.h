#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ArtCache.h"

namespace web {

// The game's pictures baked at build time into the page's files (tools/bake.cpp writes
// them, the page gzips and fetches them), for the art cache: a lazy sprite finds its
// pixels here by its hash instead of drawing them.
//
// A pack is kArtPackMagic, then entries, each: the hash (8 bytes), width and height (4
// each), the name's length (2) and the name, then width * height * 4 bytes of straight
// RGBA; numbers little-endian.
inline constexpr std::string_view kArtPackMagic = "ZVART1\n";

// Appends one entry to a pack being written (which starts with the magic).
void AppendArtEntry(std::string& pack, const engine::ArtKey& key, const std::vector<std::uint8_t>& rgba);

// An art cache filled from packs, read where they lie. Each picture is handed out once
// (a sprite keeps the pixels it was given) and a pack is let go when all its pictures
// were. It keeps nothing drawn: the page's packs are its files.
class PackArtCache final : public engine::ArtCache {
public:
    // Room for a pack of `size` bytes, for the page to write into; then Take reads it.
    // Null for a size beyond reason.
    std::uint8_t* Reserve(std::size_t size);
    // Takes the entries of the pack last reserved. A damaged pack (a wrong magic, an
    // entry cut short or beyond reason) keeps the entries before the damage and says
    // what it found.
    bool Take(std::string& error);
    // Reserve, a copy of the bytes, Take.
    bool Add(const std::uint8_t* data, std::size_t size, std::string& error);

    bool Find(const engine::ArtKey& key, std::vector<std::uint8_t>& rgba) override;
    void Keep(const engine::ArtKey&, const std::vector<std::uint8_t>&) override {}

    std::size_t size() const;
    std::size_t bytesHeld() const;  // of the packs not yet let go
    int hits() const;
    int misses() const;
    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxPack = std::size_t{1} << 28;

private:
    struct Pack {
        std::vector<std::uint8_t> bytes;
        int entries = 0;  // not handed out yet
    };
    struct Entry {
        std::string name;
        int width = 0, height = 0;
        std::size_t pack = 0, at = 0;  // where its pixels lie
    };
    mutable std::mutex mutex_;  // sprites may be drawn on any thread
    std::vector<Pack> packs_;
    std::map<engine::ArtHash, Entry> entries_;
    int hits_ = 0, misses_ = 0;
};

}  // namespace web
