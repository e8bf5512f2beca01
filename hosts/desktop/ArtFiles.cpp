/*
 * Stores decoded pictures as checksummed files in a folder named after the art's revision, and
 * reads them back. Construction refreshes that folder's time and prunes older sibling folders, but
 * creates nothing; the first store does that. A store writes header and pixels to a temporary
 * file, then renames it into place. A lookup compares the header with the key before reading
 * pixels, then verifies length and checksum. Failures are not reported as errors: a lookup counts
 * a miss, and a store leaves the picture unwritten.
 */
#include "hosts/desktop/ArtFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace desktop {

namespace {

constexpr char kMagic[8] = {'Z', 'V', 'A', 'R', 'T', '0', '1', '\n'};

// Written and read as raw memory, so the fields are in the machine's own byte order.
struct Header {
    char magic[8];
    std::uint64_t hash;
    std::uint32_t width, height;
    std::uint64_t checksum;
};
// 8 + 8 + 4 + 4 + 8 = 32, so there is no padding and every byte in the file belongs to a field.
static_assert(sizeof(Header) == 32);

// Zero-padded to 16 lowercase digits, the form IsHexName accepts: 255 gives 00000000000000ff.
std::string Hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

bool IsHexName(const char* name) {
    if (std::strlen(name) != 16) return false;
    for (const char* c = name; *c; ++c)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f'))) return false;
    return true;
}

// False at end of file as well as on an error; Find relies on that to detect extra bytes.
bool ReadAll(int fd, void* out, std::size_t n) {
    auto* p = static_cast<std::uint8_t*>(out);
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

// Creates each missing folder of `path` owner-only; true when it is a folder at the end.
bool MakeFolders(const std::string& path) {
    // Starting at 1 keeps a leading slash from yielding an empty name. For "a/b" it makes "a" at i
    // = 1 and "a/b" at i = 3.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st{};
    // EEXIST also covers a plain file or a link, so the last part is checked here; lstat does not
    // follow a link, which therefore fails.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the cache's own files (HASH.px and half-written temporaries) from one revision's
// folder, then the folder; anything else in it keeps the folder.
void RemoveRevision(const std::string& dir) {
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            // 16 digits plus ".px" make 19 characters. Temporaries end in a process id of varying
            // length, so they are matched by their middle.
            const bool ours = (name.size() == 19 && name.ends_with(".px") && IsHexName(name.substr(0, 16).c_str())) ||
                              name.find(".px.tmp") != std::string::npos;
            if (ours) ::unlink((dir + "/" + name).c_str());
        }
        ::closedir(d);
    }
    ::rmdir(dir.c_str());
}

// The older revisions' folders beyond the newest few.
void PruneRevisions(const std::string& root, const std::string& current) {
    DIR* d = ::opendir(root.c_str());
    if (!d) return;
    std::vector<std::pair<std::int64_t, std::string>> others;
    while (dirent* e = ::readdir(d)) {
        if (!IsHexName(e->d_name) || current == e->d_name) continue;
        struct stat st{};
        const std::string path = root + "/" + e->d_name;
        // The time comes first in the pair, so the sort below goes by age and uses the path only
        // for ties.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) others.emplace_back(st.st_mtime, path);
    }
    ::closedir(d);
    std::sort(others.begin(), others.end(), std::greater<>());
    // With the newest first and two kept, five older folders lose those at indices 2, 3 and 4.
    for (std::size_t i = ArtFiles::kOlderRevisionsKept; i < others.size(); ++i) RemoveRevision(others[i].second);
}

}  // namespace

// The result is stored in the files, so changing any step here turns existing ones into misses.
// For 70 bytes the lanes take two rounds of 32 and the last 6 bytes are mixed in singly.
std::uint64_t PixelChecksum(const std::uint8_t* data, std::size_t size) {
    // Four independent lanes of multiply and shift over 8-byte words, then the tail.
    constexpr std::uint64_t kMul = 0x9e3779b97f4a7c15ull;
    std::uint64_t lane[4] = {size, kMul, ~size, kMul >> 1};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, data + i + 8 * k, 8);
            lane[k] = (lane[k] ^ w) * kMul;
            lane[k] ^= lane[k] >> 31;
        }
    // Different multipliers keep lanes with equal values from cancelling out under XOR.
    std::uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
    for (; i < size; ++i) h = (h ^ data[i]) * kMul;
    return h ^ (h >> 29);
}

ArtFiles::ArtFiles(std::string folder, std::uint64_t revision) : dir_(folder + "/" + Hex(revision)) {
    // The folder in use counts as new, whether or not this run adds to it.
    ::utimensat(AT_FDCWD, dir_.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    PruneRevisions(folder, Hex(revision));
}

std::string ArtFiles::PathOf(engine::ArtHash hash) const { return dir_ + "/" + Hex(hash) + ".px"; }

bool ArtFiles::Find(const engine::ArtKey& key, std::vector<std::uint8_t>& rgba) {
    const int fd = ::open(PathOf(key.hash).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0;
    Header h{};
    if (ok) ok = ReadAll(fd, &h, sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.hash == key.hash &&
                 h.width == static_cast<std::uint32_t>(key.width) && h.height == static_cast<std::uint32_t>(key.height);
    if (ok) {
        // The buffer is overwritten before the pixels are verified, so its contents mean something
        // only when the result is true.
        rgba.resize(key.bytes());
        std::uint8_t extra = 0;
        // The one-byte read must fail: a file longer than its picture is a miss too.
        ok = ReadAll(fd, rgba.data(), rgba.size()) && !ReadAll(fd, &extra, 1) &&
             PixelChecksum(rgba.data(), rgba.size()) == h.checksum;
    }
    if (fd >= 0) ::close(fd);
    ++(ok ? hits_ : misses_);
    return ok;
}

void ArtFiles::Keep(const engine::ArtKey& key, const std::vector<std::uint8_t>& rgba) {
    // Find reads exactly key.bytes() pixels' worth of data, so a buffer of another size could
    // never be read back.
    if (rgba.size() != key.bytes()) return;
    // A failure is not remembered, so the next Keep tries again.
    if (!ready_) ready_ = MakeFolders(dir_);
    if (!ready_) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.hash = key.hash;
    h.width = static_cast<std::uint32_t>(key.width);
    h.height = static_cast<std::uint32_t>(key.height);
    h.checksum = PixelChecksum(rgba.data(), rgba.size());
    const std::string path = PathOf(key.hash);
    // Unique among processes writing the same picture at once.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const bool ok = WriteAll(fd, &h, sizeof h) && WriteAll(fd, rgba.data(), rgba.size());
    // close comes first in the condition so that the descriptor is released even after a failed
    // write. Only a complete, successfully closed file replaces the final name; otherwise the
    // temporary is removed.
    if (::close(fd) == 0 && ok && ::rename(tmp.c_str(), path.c_str()) == 0) {
        ++written_;
        return;
    }
    ::unlink(tmp.c_str());
}

}  // namespace desktop
