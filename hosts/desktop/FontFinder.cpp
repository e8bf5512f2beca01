/*
 * Chooses the font files for the program from the flag, the environment or fontconfig, in that
 * order. An explicit path is only checked for existence and ends the search even when it is bad.
 * Fontconfig is asked once per weight, and its answers are filtered because it may substitute
 * another family or a lighter face.
 */
#include "hosts/desktop/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

namespace desktop {

namespace {

// The file fontconfig picks for the family at a weight, if the pick is that family, and
// the face within it.
std::string Match(int weight, int& face) {
    face = -1;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
    FcPatternAddInteger(pat, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (found) {
        bool family = false;
        FcChar8* name = nullptr;
        // A font can list several family names, so each is compared.
        for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (std::string(reinterpret_cast<char*>(name)) == kFontFamily) family = true;
        int foundWeight = 0;
        FcPatternGetInteger(found, FC_WEIGHT, 0, &foundWeight);
        FcChar8* path = nullptr;
        // A bold request accepts demibold or heavier only. A lighter match returns an empty path,
        // which leaves the regular face to be emboldened.
        bool weightOk = weight <= FC_WEIGHT_REGULAR || foundWeight >= FC_WEIGHT_DEMIBOLD;
        if (family && weightOk && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
            // The path belongs to the pattern, so it is copied before the pattern is destroyed.
            file = reinterpret_cast<char*>(path);
            // For example, index 0x20003 gives face 3.
            int index = 0;
            // The low 16 bits are the face; the high ones a variable font's named instance.
            if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) face = index & 0xffff;
        }
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return file;
}

bool Usable(const std::string& path, const std::string& what, std::string& error) {
    std::error_code ec;
    // The error_code overload does not throw; a folder fails here just like a missing path.
    if (std::filesystem::is_regular_file(path, ec)) return true;
    error = "font file '" + path + "' (" + what + ") does not exist";
    return false;
}

}  // namespace

bool FindFont(const std::string& fromFlag, FontChoice& out, std::string& error) {
    if (!fromFlag.empty()) {
        // Both face numbers keep their default of -1.
        out = {fromFlag, "", "--font"};
        return Usable(fromFlag, "--font", error);
    }
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("ZARVELLO_FONT"); env && *env) {
        out = {env, "", "ZARVELLO_FONT"};
        return Usable(env, "ZARVELLO_FONT", error);
    }
    if (!FcInit()) {
        error = "fontconfig could not start; pass the font with --font PATH";
        return false;
    }
    int regularFace = -1, boldFace = -1;
    // Braced initialisers run left to right, so both Match calls have filled the face numbers
    // before they are copied at the end.
    out = {Match(FC_WEIGHT_REGULAR, regularFace), Match(FC_WEIGHT_BOLD, boldFace), "fontconfig", regularFace, boldFace};
    // Only the file names are needed from here on; fontconfig's caches can go.
    FcFini();
    // Only the regular file is required; an empty bold one is a valid result.
    if (out.regular.empty()) {
        error = std::string("font \"") + kFontFamily +
                "\" not found: install fonts-noto-cjk, or pass --font PATH or set ZARVELLO_FONT";
        return false;
    }
    return true;
}

}  // namespace desktop
