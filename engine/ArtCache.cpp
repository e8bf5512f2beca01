/*
 * Lets sprites take their pixels from a cache shared by the process, and draws them when it has
 * none. PaintSprite fetches the installed cache, tries Find, and on a miss paints and offers the
 * result to Keep. The installed pointer and a MemoryArtCache's entries have separate locks, and
 * painting runs under neither.
 */
#include "engine/ArtCache.h"

#include "engine/Sprite.h"

namespace engine {

namespace {
struct Installed {
    std::mutex mutex;
    std::shared_ptr<ArtCache> cache;
};
Installed& TheCache() {
    static Installed installed;
    return installed;
}
}  // namespace

void SetArtCache(std::shared_ptr<ArtCache> cache) {
    Installed& i = TheCache();
    std::lock_guard lock(i.mutex);
    i.cache = std::move(cache);
}

std::shared_ptr<ArtCache> CurrentArtCache() {
    Installed& i = TheCache();
    std::lock_guard lock(i.mutex);
    // The copy made under the lock keeps the cache alive for its caller even if SetArtCache
    // replaces it meanwhile.
    return i.cache;
}

void PaintSprite(const Sprite& sprite, SpritePainter& painter) {
    const std::shared_ptr<ArtCache> cache = painter.hash != 0 ? CurrentArtCache() : nullptr;
    const ArtKey key{painter.hash, sprite.name, sprite.width, sprite.height};
    if (cache && cache->Find(key, painter.rgba) && painter.rgba.size() == key.bytes()) return;
    painter.rgba = painter.paint();
    if (cache && painter.rgba.size() == key.bytes()) cache->Keep(key, painter.rgba);
}

bool MemoryArtCache::Find(const ArtKey& key, std::vector<std::uint8_t>& rgba) {
    std::lock_guard lock(mutex_);
    ++finds_;
    auto it = entries_.find(key.hash);
    // Only byte counts are compared: 10 by 20 and 20 by 10 both need 800.
    if (it == entries_.end() || it->second.size() != key.bytes()) return false;
    rgba = it->second;
    ++hits_;
    return true;
}

void MemoryArtCache::Keep(const ArtKey& key, const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() != key.bytes()) return;
    std::lock_guard lock(mutex_);
    entries_[key.hash] = rgba;
}

std::size_t MemoryArtCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace engine
