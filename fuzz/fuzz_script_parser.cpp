// The scenario script parser on any text: it either returns typed commands, in line order,
// or names the line it refused, never one the text does not have.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Invariants.h"
#include "hosts/core/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::ScriptError error;
    const auto lines = host::ParseScript(text, error);
    int count = 1;
    for (char c : text) count += c == '\n';
    if (!lines) {
        if (error.line < 1 || error.line > count) fuzz::Broken("refused line " + std::to_string(error.line) + " of " + std::to_string(count));
        if (error.message.empty()) fuzz::Broken("a refusal without a reason");
        return 0;
    }
    int previous = 0;
    for (const host::ScriptLine& l : *lines) {
        if (l.number <= previous || l.number > count)
            fuzz::Broken("line number " + std::to_string(l.number) + " after " + std::to_string(previous) + " of " + std::to_string(count));
        previous = l.number;
        // A typed command holds only what its checks let through.
        if (const auto* f = std::get_if<host::cmd::Frames>(&l.command); f && (f->count < 0 || !(f->dt >= 0) || std::isinf(f->dt)))
            fuzz::Broken("frames " + std::to_string(f->count) + " of " + std::to_string(f->dt));
        if (const auto* t = std::get_if<host::cmd::TimeScale>(&l.command); t && (!(t->value >= 0) || std::isinf(t->value)))
            fuzz::Broken("time scale " + std::to_string(t->value));
        if (l.text.empty()) fuzz::Broken("a command from an empty line");
    }
    return 0;
}
