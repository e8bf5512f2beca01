/*
 * Writes and reads packs of ready pictures and serves them as an art cache. AppendArtEntry and
 * Take are two sides of one layout and must change together. A pack comes in by Reserve, a fill
 * and then Take, or by Add, which does all three. Take indexes the pixels by hash without copying
 * them; Find copies a picture out once and forgets it. Entries refer to packs_ by index, so its
 * slots are never removed.
 */
#include "hosts/web/ArtPack.h"

#include <cstring>

namespace web {

namespace {

// Low byte first whatever the machine's own order: 0x0102 as 16 bits goes out as 02, 01. T sets
// the stored width, so callers name it.
template <typename T>
void Put(std::string& out, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xff));
}

// Walks over bytes it does not own. Both methods check left before they move, so a refused read
// leaves the position as it was.
struct Reader {
    const std::uint8_t* p;
    std::size_t left;
    template <typename T>
    bool Get(T& v) {
        if (left < sizeof(T)) return false;
        std::uint64_t x = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) x |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        v = static_cast<T>(x);
        p += sizeof(T), left -= sizeof(T);
        return true;
    }
    bool Take(std::size_t n, const std::uint8_t*& at) {
        if (left < n) return false;
        at = p;
        p += n, left -= n;
        return true;
    }
};

}  // namespace

// The pixels have no length field: Take expects width * height * 4 bytes, so rgba must be exactly
// that long or the next entry is misread.
void AppendArtEntry(std::string& pack, const engine::ArtKey& key, const std::vector<std::uint8_t>& rgba) {
    Put<std::uint64_t>(pack, key.hash);
    Put<std::uint32_t>(pack, static_cast<std::uint32_t>(key.width));
    Put<std::uint32_t>(pack, static_cast<std::uint32_t>(key.height));
    Put<std::uint16_t>(pack, static_cast<std::uint16_t>(key.name.size()));
    pack.append(key.name);
    pack.append(reinterpret_cast<const char*>(rgba.data()), rgba.size());
}

// Growing packs_ moves the Pack objects but not their byte buffers, so the pointer outlives a
// later Reserve.
std::uint8_t* PackArtCache::Reserve(std::size_t size) {
    if (size > kMaxPack) return nullptr;
    std::lock_guard lock(mutex_);
    packs_.emplace_back().bytes.resize(size);
    return packs_.back().bytes.data();
}

bool PackArtCache::Add(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (!data) size = 0;
    std::uint8_t* to = Reserve(size);
    // Null alone is no refusal, since an empty vector may give it too. Empty input goes on to
    // Take, which calls it not a picture pack.
    if (!to && size > 0) {
        error = "a pack of " + std::to_string(size) + " bytes is beyond reason";
        return false;
    }
    if (size > 0) std::memcpy(to, data, size);
    return Take(error);
}

bool PackArtCache::Take(std::string& error) {
    std::lock_guard lock(mutex_);
    if (packs_.empty()) {
        error = "no pack to read";
        return false;
    }
    const std::size_t index = packs_.size() - 1;
    Pack& pack = packs_[index];
    const std::uint8_t* data = pack.bytes.data();
    const std::size_t size = pack.bytes.size();
    // Entries read before any damage stay in use, so the bytes are dropped only when no entry
    // points into them.
    auto finish = [&](bool ok) {
        if (pack.entries == 0) pack.bytes = {};  // nothing in it to hand out
        return ok;
    };
    if (size < kArtPackMagic.size() || std::memcmp(data, kArtPackMagic.data(), kArtPackMagic.size()) != 0) {
        error = "not a picture pack";
        return finish(false);
    }
    Reader r{data + kArtPackMagic.size(), size - kArtPackMagic.size()};
    int n = 0;
    while (r.left > 0) {
        std::uint64_t hash = 0;
        std::uint32_t w = 0, h = 0;
        std::uint16_t nameLength = 0;
        const std::uint8_t* name = nullptr;
        const std::uint8_t* rgba = nullptr;
        if (!r.Get(hash) || !r.Get(w) || !r.Get(h) || !r.Get(nameLength) || !r.Take(nameLength, name)) {
            error = "picture " + std::to_string(n) + " is cut short";
            return finish(false);
        }
        // Tested before the product below, whose largest value is then 4096 * 4096 * 4 = 67108864
        // and fits a 32-bit size_t.
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
            error = "picture " + std::to_string(n) + " has a size of " + std::to_string(w) + "x" + std::to_string(h);
            return finish(false);
        }
        if (!r.Take(static_cast<std::size_t>(w) * h * 4, rgba)) {
            error = "picture " + std::to_string(n) + " is cut short";
            return finish(false);
        }
        // The offset counts from the pack's start: with a 3-byte name, the first entry's pixels
        // lie at 7 + 18 + 3 = 28.
        Entry e{std::string(reinterpret_cast<const char*>(name), nameLength), static_cast<int>(w), static_cast<int>(h),
                index, static_cast<std::size_t>(rgba - data)};
        if (auto old = entries_.find(hash); old != entries_.end()) {  // the same picture again: the newer counts
            Pack& before = packs_[old->second.pack];
            // For a repeat within this pack the count may touch 0 and rise again below; the index
            // test keeps the bytes still being read.
            if (--before.entries == 0 && old->second.pack != index) before.bytes = {};
            entries_.erase(old);
        }
        entries_.emplace(hash, std::move(e));
        ++pack.entries;
        ++n;
    }
    return finish(true);
}

bool PackArtCache::Find(const engine::ArtKey& key, std::vector<std::uint8_t>& rgba) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key.hash);
    // The name and size must agree too: a hash that collides is a miss, not a wrong picture.
    if (it == entries_.end() || it->second.width != key.width || it->second.height != key.height ||
        it->second.name != key.name) {
        ++misses_;
        return false;
    }
    Pack& pack = packs_[it->second.pack];
    const std::uint8_t* from = pack.bytes.data() + it->second.at;
    // Copied before the entry goes, as taking a pack's last picture empties its bytes.
    rgba.assign(from, from + key.bytes());
    entries_.erase(it);
    if (--pack.entries == 0) pack.bytes = {};
    ++hits_;
    return true;
}

std::size_t PackArtCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}
// A pack counts in full until its last picture is handed out.
std::size_t PackArtCache::bytesHeld() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const Pack& p : packs_) n += p.bytes.size();
    return n;
}
int PackArtCache::hits() const {
    std::lock_guard lock(mutex_);
    return hits_;
}
int PackArtCache::misses() const {
    std::lock_guard lock(mutex_);
    return misses_;
}

}  // namespace web
