#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Width in pixels of a run of UTF-8 text at a pixel size.
using MeasureFn = std::function<int(std::string_view text, int pixelSize)>;

struct TextLayoutResult {
    int pixelSize = 0;
    std::vector<std::string> lines;
    int width = 0;   // widest line
    int height = 0;  // visual height of the block (see BlockHeight)
};

// Lines start this far apart, tighter than a CJK font's own line box so labels sit
// in the rects the scene gives them.
inline int LineAdvance(int pixelSize) { return (pixelSize * 5 + 2) / 4; }
// The part of a block that glyphs cover: the last line counts one em and a little.
inline int BlockHeight(int lines, int pixelSize) {
    return lines <= 0 ? 0 : (lines - 1) * LineAdvance(pixelSize) + (pixelSize * 6 + 4) / 5;
}

// Splits at line breaks, then wraps lines wider than maxWidth at spaces and between
// CJK characters (keeping closing punctuation with the character before it). A run
// that cannot be broken stays whole, wider than maxWidth.
std::vector<std::string> BreakLines(std::string_view text, int maxWidth, int pixelSize, const MeasureFn& measure);

// Lays the text out in a box; with bestFit the size shrinks (never grows) until the
// block fits or reaches minSize.
TextLayoutResult FitText(std::string_view text, int pixelSize, int boxWidth, int boxHeight, bool bestFit,
                         const MeasureFn& measure, int minSize = 6);

}  // namespace host
