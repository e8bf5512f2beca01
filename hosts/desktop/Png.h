#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Encodes straight RGBA8 pixels (rows top to bottom) as a PNG file through zlib.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height);
bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height, std::string& error);

}  // namespace desktop
