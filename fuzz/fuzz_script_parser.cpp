// The scenario script parser on any text: it either returns typed lines or names the
// line it refused, never more than the text has.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Invariants.h"
#include "hosts/headless/Script.h"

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
    for (const host::ScriptLine& l : *lines) {
        if (l.number < 1 || l.number > count) fuzz::Broken("line number " + std::to_string(l.number) + " of " + std::to_string(count));
        if (l.args.empty()) fuzz::Broken("a line without a command");
    }
    return 0;
}
