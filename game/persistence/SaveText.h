#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Store.h"
#include "game/persistence/StoreKeys.h"

// The save as one line of text a player can copy and paste elsewhere:
//   ZV.<version>.<base64 of the entries as MessagePack>.<CRC-32 of those bytes, 8 hex digits>
// Every key the store holds goes in, with its type.
namespace savetext {

inline constexpr int kVersion = 1;
// Longer pasted text is refused before it is decoded.
inline constexpr std::size_t kMaxLine = 4u << 20;

std::string Export(const engine::Store& store);

// What is wrong with a line, for a message in the player's language.
enum class Fault { None, Empty, NotASave, Version, Truncated, Damaged, Checksum, OutOfRange, Refused };

// Where the game keeps the save an import replaced; no part of an export.
inline constexpr const char* kBackupKey = storekeys::kSaveBackup;

// Keys of this installation rather than of the save: the backup and the test panel's own
// code. An export leaves them out (a line may be shared), an import ignores a line's and
// keeps the installation's.
bool InstallationKey(const std::string& key);

// The entries of a line, checked: its shape, version, checksum and every value the game
// reads. Null with one message (and its kind) otherwise.
std::optional<std::vector<engine::StoreEntry>> Decode(const std::string& line, std::string& error, Fault* fault = nullptr);

// Replaces the whole store by the line's entries, in one transaction. A line that does not
// decode, or a store that refuses the write, leaves the store as it was. With `keepBackup`
// the replaced save goes under kBackupKey in the same transaction.
bool Import(engine::Store& store, const std::string& line, std::string& error, Fault* fault = nullptr,
            bool keepBackup = false);

// Pieces, exposed for tests.
std::string Base64(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text);
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes);

}  // namespace savetext
