#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ArtCache.h"

namespace desktop {

// The art cache on disk: one file per picture in a folder of the art's revision
// (FOLDER/REVISION/HASH.px), written whole to a temporary name and renamed, so a reader
// never meets half a file. Each file starts with its hash, size and a checksum of its
// pixels, and one that does not check out is a miss. Opening a revision's folder removes
// the folders of older revisions beyond the newest few, so the cache does not grow with
// every build.
class ArtFiles final : public engine::ArtCache {
public:
    ArtFiles(std::string folder, std::uint64_t revision);
    bool Find(const engine::ArtKey& key, std::vector<std::uint8_t>& rgba) override;
    void Keep(const engine::ArtKey& key, const std::vector<std::uint8_t>& rgba) override;

    const std::string& folder() const { return dir_; }
    std::string PathOf(engine::ArtHash hash) const;
    int hits() const { return hits_; }
    int misses() const { return misses_; }
    int written() const { return written_; }

    // Revisions kept beside the one in use.
    static constexpr int kOlderRevisionsKept = 2;

private:
    std::string dir_;
    bool ready_ = false;  // the folder exists (made on the first Keep)
    int hits_ = 0, misses_ = 0, written_ = 0;
};

// A checksum of pixels, fast enough to check every picture at start-up.
std::uint64_t PixelChecksum(const std::uint8_t* data, std::size_t size);

}  // namespace desktop
