// fontconfig's match names the face of the collection too, so opening the font needs no
// look through every face of the file; that face must be the family's.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "hosts/desktop/FontFinder.h"

namespace {

std::string FamilyAt(const std::string& file, int face) {
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), 12, face);
    if (!f) return "(cannot open)";
    const char* family = TTF_FontFaceFamilyName(f);
    std::string out = family ? family : "";
    TTF_CloseFont(f);
    return out;
}

TEST(FontFinder, TheFaceFontconfigNamesIsTheFamilys) {
    desktop::FontChoice choice;
    std::string error;
    if (!desktop::FindFont("", choice, error)) GTEST_SKIP() << error;
    ASSERT_EQ(choice.source, "fontconfig");
    ASSERT_EQ(TTF_Init(), 0);
    EXPECT_GE(choice.regularFace, 0);
    EXPECT_EQ(FamilyAt(choice.regular, choice.regularFace), desktop::kFontFamily);
    if (!choice.bold.empty()) {
        EXPECT_GE(choice.boldFace, 0);
        EXPECT_EQ(FamilyAt(choice.bold, choice.boldFace), desktop::kFontFamily);
    }
    TTF_Quit();
}

TEST(FontFinder, AFileGivenByHandLeavesItsFaceToBeFound) {
    desktop::FontChoice choice;
    std::string error;
    ASSERT_FALSE(desktop::FindFont("/nonexistent/font.ttc", choice, error));
    EXPECT_EQ(choice.regularFace, -1);
    EXPECT_NE(error.find("does not exist"), std::string::npos);
}

}  // namespace
