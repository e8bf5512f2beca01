// The number texts the save is read with, on any text: the double, int and 64-bit forms
// and the quit-time moment. Whatever a finite amount reads as must be written and read
// back finite, with its sign, to 15 digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Invariants.h"
#include "engine/NumberText.h"
#include "game/persistence/SaveManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double d = 1;
    const bool readable = engine::TryParseDouble(text, d);
    if (!readable && d != 0) fuzz::Broken("a refused double reads as " + std::to_string(d));
    if (readable && std::isfinite(d)) {
        const std::string written = engine::FormatGeneral(d);
        double back = 0;
        if (!engine::TryParseDouble(written, back)) fuzz::Broken("FormatGeneral wrote unreadable " + written);
        // Negative zero is written "0", as the platform did.
        if (!std::isfinite(back) || (d != 0 && std::signbit(back) != std::signbit(d)))
            fuzz::Broken(written + " read back as " + std::to_string(back));
        if (d != 0 && std::fabs(back / d - 1) > 1e-14 && std::fabs(d) > 1e-300) fuzz::Broken(written + " drifted");
    }
    int i = 1;
    if (!engine::TryParseInt(text, i) && i != 0) fuzz::Broken("a refused int reads as " + std::to_string(i));
    std::int64_t l = 1;
    if (!engine::TryParseInt64(text, l) && l != 0) fuzz::Broken("a refused int64 reads as " + std::to_string(l));
    const engine::DateTime moment = SaveManager::QuitTimeMoment(std::string(text));
    if (moment.ticks < 0) fuzz::Broken("a quit time before year 1");
    return 0;
}
