/*
 * Encodes a small RGBA picture and takes the bytes apart again with Be32 and zlib: first the
 * signature, then the chunks one by one, then the joined pixel data. The checks demand exactly
 * three chunks and filter 0 on every row, so an encoder that splits its data or filters rows would
 * fail here even if its files were valid.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/desktop/Png.h"

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

// Decodes what the encoder wrote with an independent reading of the format: chunk
// lengths and CRCs, the header, and the inflated rows.
TEST(DesktopPng, RoundTripsThroughAPlainDecoder) {
    const int w = 7, h = 5;
    std::vector<std::uint8_t> px(w * h * 4);
    // 37 is odd, so the values repeat only after 256 bytes and all 140 bytes differ; a swapped
    // channel or row cannot go unnoticed.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> png = desktop::EncodePng(px.data(), w, h);

    const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(png.size(), 8u);
    ASSERT_TRUE(std::equal(sig, sig + 8, png.begin()));
    std::vector<std::string> order;
    std::vector<std::uint8_t> idat;
    std::size_t at = 8;
    // A chunk has 12 bytes around its data: length, type and CRC, four each.
    while (at + 12 <= png.size()) {
        std::uint32_t len = Be32(&png[at]);
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        const std::uint8_t* data = &png[at + 8];
        std::uint32_t crc = Be32(&png[at + 8 + len]);
        // The CRC covers the type and the data but not the length field.
        EXPECT_EQ(crc, crc32(0, &png[at + 4], len + 4)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(Be32(data), std::uint32_t(w));
            EXPECT_EQ(Be32(data + 4), std::uint32_t(h));
            EXPECT_EQ(data[8], 8);  // bit depth
            EXPECT_EQ(data[9], 6);  // RGBA
        }
        if (type == "IDAT") idat.insert(idat.end(), data, data + len);
        order.push_back(type);
        at += 12 + len;
    }
    EXPECT_EQ(at, png.size());
    EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    // Each row starts with a filter byte: 5 * (7 * 4 + 1) = 145 bytes.
    std::vector<std::uint8_t> raw(h * (w * 4 + 1));
    uLongf size = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &size, idat.data(), idat.size()), Z_OK);
    ASSERT_EQ(size, raw.size());
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(raw[y * (w * 4 + 1)], 0) << "filter of row " << y;
        for (int x = 0; x < w * 4; ++x) ASSERT_EQ(raw[y * (w * 4 + 1) + 1 + x], px[y * w * 4 + x]);
    }
}
