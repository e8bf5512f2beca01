/*
 * Breaks UTF-8 text into lines and looks for a pixel size at which they fit a box, measuring
 * widths only through the caller's function. FitText lays the whole text out again for each size
 * it tries. BreakLines does that work: Pieces cuts a paragraph where a break is allowed, and the
 * pieces are packed greedily into lines. Nothing is kept between calls.
 */
#include "hosts/core/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Decodes the code point at i and advances i; bad bytes read as themselves.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of bytes that follow: 110 one, 1110 two, 11110
    // three. For E4 B8 AD, E4 >> 4 is 14, so two follow; the value grows from 4 to 0x138 to
    // 0x4E2D.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    // A sequence cut off by the end of the text stops there, so i never passes s.size().
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks that must not start a line.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t marks[] = {U'，', U'。', U'！', U'？', U'、', U'；', U'：', U'）', U'」', U'』',
                                         U'】', U'》', U'〉', U'…', U'・', U'%', U'!', U'?', U',', U'.',
                                         U';', U':', U')', U'％', U'～'};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

// Marks that must not end a line.
bool NoBreakAfter(char32_t c) {
    static constexpr char32_t marks[] = {U'（', U'「', U'『', U'【', U'《', U'〈', U'(', U'“', U'‘'};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

// Unbreakable pieces of one paragraph; a piece may end in spaces.
std::vector<std::string> Pieces(std::string_view para) {
    std::vector<std::string> out;
    std::string cur;
    bool glueNext = false;  // the last code point forbids a break after it
    char32_t prev = 0;
    for (std::size_t i = 0; i < para.size();) {
        std::size_t start = i;
        char32_t cp = NextCodePoint(para, i);
        std::string_view bytes = para.substr(start, i - start);
        bool space = cp == U' ' || cp == U'\t' || cp == U'\u3000';
        bool breakBefore = false;
        if (!cur.empty() && !glueNext && !NoBreakBefore(cp)) {
            bool prevSpace = prev == U' ' || prev == U'\t' || prev == U'\u3000';
            // Spaces stay with the piece before them, so "ab  cd" gives "ab  " and "cd". Next to a
            // CJK character no space is needed: "中文，好" gives "中", "文，" and "好", the comma being
            // held back by NoBreakBefore.
            breakBefore = (prevSpace && !space) || (!space && (IsCjk(cp) || IsCjk(prev)));
        }
        if (breakBefore) {
            out.push_back(std::move(cur));
            cur.clear();
        }
        cur.append(bytes);
        glueNext = NoBreakAfter(cp);
        prev = cp;
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.size() >= 3 && s.substr(s.size() - 3) == "\u3000") s.remove_suffix(3);
    return s;
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view text, int maxWidth, int pixelSize, const MeasureFn& measure) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        std::size_t nl = text.find('\n', from);
        std::string_view para = text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        std::string line;
        for (std::string& piece : Pieces(para)) {
            std::string candidate = line + piece;
            // The width is taken without trailing spaces, so a space hanging over the edge does
            // not force a wrap. An empty line accepts a piece of any width, which keeps an
            // unbreakable run from leaving a blank line before it. A maxWidth of 0 or less turns
            // wrapping off.
            if (!line.empty() && maxWidth > 0 && measure(TrimRight(candidate), pixelSize) > maxWidth) {
                lines.emplace_back(TrimRight(line));
                line = std::move(piece);
            } else {
                line = std::move(candidate);
            }
        }
        // Runs for empty paragraphs too: "a\n\nb" gives three lines and an empty text gives one
        // empty line.
        lines.emplace_back(TrimRight(line));
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return lines;
}

TextLayoutResult FitText(std::string_view text, int pixelSize, int boxWidth, int boxHeight, bool bestFit,
                         const MeasureFn& measure, int minSize) {
    auto layout = [&](int size) {
        TextLayoutResult r;
        r.pixelSize = size;
        r.lines = BreakLines(text, boxWidth, size, measure);
        for (const std::string& l : r.lines) r.width = std::max(r.width, measure(l, size));
        r.height = BlockHeight(static_cast<int>(r.lines.size()), size);
        return r;
    };
    auto fits = [&](const TextLayoutResult& r) {
        // A box side of 0 or less sets no limit in that direction.
        return (boxWidth <= 0 || r.width <= boxWidth) && (boxHeight <= 0 || r.height <= boxHeight);
    };
    int size = std::max(1, pixelSize);
    // A requested size already below minSize is kept, not raised to it.
    minSize = std::min(minSize, size);
    TextLayoutResult r = layout(size);
    if (!bestFit || fits(r)) return r;
    int tooBig = size;  // smallest size known not to fit
    while (size > minSize) {
        // Jump close to the fitting size; wrapping changes as the size drops.
        float f = 0.95f;
        if (boxWidth > 0 && r.width > boxWidth) f = std::min(f, static_cast<float>(boxWidth) / r.width);
        if (boxHeight > 0 && r.height > boxHeight) f = std::min(f, static_cast<float>(boxHeight) / r.height);
        // At size 40, a width of 300 in a box of 200 gives 40 * 0.667, so 26 is tried next. The
        // factor stays between 0.5 and 0.95: one pass at most about halves the size, yet drops it
        // by at least a pixel, so the loop ends.
        size = std::max(minSize, std::min(size - 1, static_cast<int>(std::floor(size * std::max(f, 0.5f)))));
        r = layout(size);
        if (fits(r)) break;
        tooBig = size;
    }
    // The jump may have overshot: creep back up while the next size still fits.
    while (fits(r) && size + 1 < tooBig) {
        // If 40 failed and 26 fits, this tries 27, 28 and so on, stopping at the first failure or
        // just below the smallest size known to fail.
        TextLayoutResult up = layout(size + 1);
        if (!fits(up)) break;
        r = std::move(up);
        ++size;
    }
    // When even minSize does not fit, the layout at that size is returned and its width or height
    // exceeds the box.
    return r;
}

}  // namespace host
