// The art cache on disk: what one run keeps the next finds, byte for byte; a file that
// does not check out is a miss; old revisions are cleared away.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hosts/desktop/ArtFiles.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Four bytes per pixel. i * 13 alone repeats every 256 bytes; the i >> 7 term shifts later
// stretches, so that a block read from the wrong place would show.
std::vector<std::uint8_t> Pattern(int w, int h, int seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(seed * 31 + i * 13 + (i >> 7));
    return px;
}

// A file that cannot be opened reads as empty.
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncating matters for the damage that shortens a file: without it the old tail could stay
// behind.
void WriteFile(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ArtFiles, WhatOneRunKeepsTheNextFinds) {
    TempDir dir{"zv-art"};
    // The second hash fills all 64 bits, and its 64x33 picture is far larger than the first.
    const engine::ArtKey a{0x1234, "a", 7, 5}, b{0xabcdef0123456789ull, "b", 64, 33};
    const auto pa = Pattern(7, 5, 1), pb = Pattern(64, 33, 2);
    {
        // The second argument is the revision, which decides the folder the files go in. The scope
        // ends this cache before the next one opens, so what that one finds has to come from disk.
        desktop::ArtFiles cache(dir.path, 77);
        std::vector<std::uint8_t> out;
        EXPECT_FALSE(cache.Find(a, out));
        cache.Keep(a, pa);
        cache.Keep(b, pb);
        // A 4x4 picture needs 64 bytes and this pattern has 48.
        cache.Keep({0x55, "short", 4, 4}, Pattern(4, 3, 3));  // not the key's size: not kept
        EXPECT_EQ(cache.written(), 2);
        EXPECT_TRUE(fs::exists(cache.PathOf(a.hash)));
        EXPECT_FALSE(fs::exists(cache.PathOf(0x55)));
        // Owner-only, and no half-written temporaries left.
        struct stat st{};
        // st_mode also holds the file type, so the checks mask it down to the permission bits.
        ASSERT_EQ(::stat(cache.folder().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ASSERT_EQ(::stat(cache.PathOf(a.hash).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        int files = 0;
        // A .px file counts 1 and anything else 100, so a leftover temporary cannot pass for one
        // of the two.
        for (const auto& e : fs::directory_iterator(cache.folder())) files += e.path().extension() == ".px" ? 1 : 100;
        EXPECT_EQ(files, 2);
    }
    desktop::ArtFiles next(dir.path, 77);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(next.Find(a, out));
    EXPECT_EQ(out, pa);
    ASSERT_TRUE(next.Find(b, out));
    EXPECT_EQ(out, pb);
    // 5x7 takes the same 140 bytes as 7x5, so the file's length cannot tell them apart; width and
    // height must be compared.
    EXPECT_FALSE(next.Find({a.hash, "a", 5, 7}, out));  // the same hash at another size
    EXPECT_FALSE(next.Find({0x1235, "a", 7, 5}, out));
    // The counters belong to the cache object: the miss of the first cache is not in them.
    EXPECT_EQ(next.hits(), 2);
    EXPECT_EQ(next.misses(), 2);
    // Another revision sees none of it.
    desktop::ArtFiles other(dir.path, 78);
    EXPECT_FALSE(other.Find(a, out));
}

TEST(ArtFiles, AFileThatDoesNotCheckOutIsAMiss) {
    const engine::ArtKey key{0x42, "pic", 9, 4};
    const auto px = Pattern(9, 4, 5);
    struct Case {
        const char* what;
        std::function<void(const std::string& path, std::vector<char>& bytes)> damage;
    };
    // The offsets follow the file's layout: a 32-byte header with the magic first, the hash at 8,
    // the width at 16, the height at 20 and the checksum at 24, then the pixels. A change to that
    // layout has to be carried over here, or a case damages something other than its name says.
    const Case cases[] = {
        {"a pixel changed", [](const std::string&, std::vector<char>& b) { b[b.size() - 20] ^= 0x10; }},
        {"the first pixel changed", [](const std::string&, std::vector<char>& b) { b[32] ^= 1; }},
        {"cut short", [](const std::string&, std::vector<char>& b) { b.resize(b.size() - 1); }},
        {"only the header", [](const std::string&, std::vector<char>& b) { b.resize(32); }},
        {"empty", [](const std::string&, std::vector<char>& b) { b.clear(); }},
        {"a byte too many", [](const std::string&, std::vector<char>& b) { b.push_back(0); }},
        {"another magic", [](const std::string&, std::vector<char>& b) { b[5] = '9'; }},
        {"another hash in the header", [](const std::string&, std::vector<char>& b) { b[8] ^= 1; }},
        {"another width in the header", [](const std::string&, std::vector<char>& b) { b[16] ^= 1; }},
        {"another height in the header", [](const std::string&, std::vector<char>& b) { b[20] ^= 1; }},
        {"the checksum changed", [](const std::string&, std::vector<char>& b) { b[24] ^= 1; }},
        {"a link to a good copy", [](const std::string& path, std::vector<char>& b) {
             // The copy holds the good bytes unchanged, so being a link is the only thing wrong
             // with the file.
             WriteFile(path + ".copy", b);
             fs::remove(path);
             fs::create_symlink(path + ".copy", path);
             b.clear();  // nothing more to write
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir{"zv-art"};
        desktop::ArtFiles cache(dir.path, 1);
        cache.Keep(key, px);
        const std::string path = cache.PathOf(key.hash);
        std::vector<char> bytes = ReadFile(path);
        // 9x4 pixels take 144 bytes, so the file has 176. The damage functions index into it
        // without checking, which is why this is an ASSERT.
        ASSERT_EQ(bytes.size(), 32 + px.size());
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(cache.Find(key, out));  // sound before the damage
        c.damage(path, bytes);
        // Writing through the link would empty the good copy, and the miss would then come from
        // the missing bytes and not from the link.
        if (!fs::is_symlink(path)) WriteFile(path, bytes);
        EXPECT_FALSE(cache.Find(key, out));
        // Drawn again and kept again, it is found.
        cache.Keep(key, px);
        // Keep has to replace whatever stands at the path, a damaged file or a link, and not take
        // it for a picture already kept.
        ASSERT_TRUE(cache.Find(key, out));
        EXPECT_EQ(out, px);
    }
}

TEST(ArtFiles, OlderRevisionsBeyondTheNewestFewAreRemoved) {
    TempDir dir{"zv-art"};
    const engine::ArtKey key{9, "p", 2, 2};
    auto folderOf = [](std::uint64_t r) {
        // Sixteen hex digits and the closing zero. The folder is named after the revision, padded
        // with zeros.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(r));
        return "/" + std::string(hex);
    };
    // Revisions 1..5, each a little older than the next (made apart, so that making them
    // prunes nothing); 3 also holds a file of someone else.
    for (std::uint64_t r = 1; r <= 5; ++r) {
        const std::string apart = dir.path + "/apart" + std::to_string(r);
        desktop::ArtFiles cache(apart, r);
        cache.Keep(key, Pattern(2, 2, static_cast<int>(r)));
        fs::rename(cache.folder(), dir.path + folderOf(r));
        // fs::remove takes only an empty directory, which this one is once its revision folder has
        // moved out.
        fs::remove(apart);
        if (r == 3) WriteFile(dir.path + folderOf(r) + "/notes.txt", {'x'});
        // The time is set last, because adding a file to a folder renews its modification time.
        // Revision 1 becomes 99 hours old and revision 5 only 95, so a higher number is newer.
        fs::last_write_time(dir.path + folderOf(r), fs::file_time_type::clock::now() - std::chrono::hours(100 - r));
    }
    fs::create_directory(dir.path + "/not-a-revision");
    WriteFile(dir.path + "/0000000000000009", {'f'});  // a file with a revision's name
    // Opening revision 2 keeps it and the two newest others (5 and 4); 1 and 3 go, except
    // what the cache did not write.
    desktop::ArtFiles cache(dir.path, 2);
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(cache.Find(key, out));
    // The file name is the key's hash, 9, in the same sixteen digits. Revision 2 is older than 3
    // and yet stays, because it is the one being opened.
    for (std::uint64_t r : {2, 4, 5}) EXPECT_TRUE(fs::exists(dir.path + folderOf(r) + "/0000000000000009.px")) << r;
    EXPECT_FALSE(fs::exists(dir.path + folderOf(1))) << "revision 1";
    EXPECT_FALSE(fs::exists(dir.path + folderOf(3) + "/0000000000000009.px"));
    EXPECT_TRUE(fs::exists(dir.path + folderOf(3) + "/notes.txt"));
    EXPECT_TRUE(fs::exists(dir.path + "/not-a-revision"));
    EXPECT_TRUE(fs::exists(dir.path + "/0000000000000009"));
}

TEST(ArtFiles, AFolderThatCannotBeMadeKeepsNothingAndFindsNothing) {
    TempDir dir{"zv-art"};
    WriteFile(dir.path + "/file", {'x'});
    // No folder can be made below a plain file. The constructor must get past that without
    // throwing, and Keep and Find must then do nothing.
    desktop::ArtFiles cache(dir.path + "/file/below", 1);  // a file where a folder should be
    const engine::ArtKey key{3, "p", 2, 2};
    cache.Keep(key, Pattern(2, 2, 1));
    EXPECT_EQ(cache.written(), 0);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(cache.Find(key, out));
}

TEST(ArtFiles, TheChecksumSeesEveryByte) {
    // 364 bytes are eleven blocks of 32 and a tail of 12, so the loop below flips a bit in both
    // parts.
    const auto px = Pattern(13, 7, 9);  // 364 bytes: whole 32-byte blocks and a tail
    const std::uint64_t sum = desktop::PixelChecksum(px.data(), px.size());
    for (std::size_t i = 0; i < px.size(); ++i) {
        auto changed = px;
        changed[i] ^= 0x80;
        ASSERT_NE(desktop::PixelChecksum(changed.data(), changed.size()), sum) << i;
    }
    EXPECT_NE(desktop::PixelChecksum(px.data(), px.size() - 1), sum);
    std::vector<std::uint8_t> zeros(64, 0);
    // Both inputs are nothing but zeros, so only their length can set the two sums apart.
    EXPECT_NE(desktop::PixelChecksum(zeros.data(), 64), desktop::PixelChecksum(zeros.data(), 63));
}

}  // namespace
