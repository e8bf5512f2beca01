// The save line's decoder and import on any text: a line as given when it starts with
// "ZV.", else the input's bytes as the line's content, wrapped with a right checksum so
// that the fuzzer reaches the MessagePack reader and every check behind it.
//
// What must hold: a line that decodes imports, and the store then holds exactly its
// entries (and the replaced save as the backup), every one of which passes the game's
// checks, and the store's own line decodes to the same entries again; a line that does
// not decode imports nothing and leaves the store as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Invariants.h"
#include "engine/Store.h"
#include "game/persistence/SaveText.h"

namespace {

std::string Wrapped(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", savetext::Crc32(bytes));
    return "ZV.1." + savetext::Base64(bytes) + "." + crc;
}

std::vector<engine::StoreEntry> Sorted(std::vector<engine::StoreEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string line = text.rfind("ZV.", 0) == 0 ? text : Wrapped(data, size);

    engine::MemoryStore store;
    store.SetString("Save", "150=0=0=1,运货=0,FLOOR0=0,");
    store.SetInt("Lvl", 3);
    const auto before = store.Entries();
    const std::string backup = savetext::Export(store);

    std::string error;
    savetext::Fault fault = savetext::Fault::None;
    const auto decoded = savetext::Decode(line, error, &fault);
    std::string importError;
    const bool imported = savetext::Import(store, line, importError, nullptr, true);
    if (!decoded) {
        if (error.empty() || fault == savetext::Fault::None) fuzz::Broken("a refused line without its reason");
        if (imported) fuzz::Broken("a line that does not decode was imported");
        if (store.Entries() != before) fuzz::Broken("a refused line changed the store");
        return 0;
    }
    if (!imported) fuzz::Broken("a line that decodes was not imported: " + importError);
    std::vector<engine::StoreEntry> expected;
    for (const engine::StoreEntry& e : *decoded) {
        if (auto why = savetext::CheckEntry(e)) fuzz::Broken("a decoded entry the game could not have: " + *why);
        if (e.key != savetext::kBackupKey) expected.push_back(e);
    }
    expected.push_back({savetext::kBackupKey, engine::StoreType::String, backup});
    if (Sorted(store.Entries()) != Sorted(expected)) fuzz::Broken("the store does not hold the line's entries");
    const auto again = savetext::Decode(savetext::Export(store), error);
    if (!again) fuzz::Broken("the imported store's own line does not decode: " + error);
    expected.pop_back();
    if (Sorted(*again) != Sorted(expected)) fuzz::Broken("the imported store's own line holds other entries");
    return 0;
}
