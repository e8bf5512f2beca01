#pragma once
#include <string>
#include <string_view>

namespace android {

// Java strings are UTF-16. These conversions are exact for every valid text, characters
// outside the basic plane included; a broken sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace android
