#pragma once
#include <string>

namespace desktop {

inline constexpr const char* kFontFamily = "Noto Sans CJK SC";

struct FontChoice {
    std::string regular;  // file of the regular face
    std::string bold;     // file of the bold face; empty: the regular one, emboldened
    std::string source;   // "--font", "ZARVELLO_FONT" or "fontconfig"
    // The faces within those files (a collection holds several), when fontconfig said;
    // -1: to be found by looking through the file.
    int regularFace = -1, boldFace = -1;
};

// --font first, then $ZARVELLO_FONT, then fontconfig's match for the family (only if
// the match really is that family: fontconfig answers every query with something).
// False with a one-line reason when nothing usable is found.
bool FindFont(const std::string& fromFlag, FontChoice& out, std::string& error);

}  // namespace desktop
