#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Store.h"

// The save as one line of text a player can copy and paste elsewhere:
//   ZV.<version>.<base64 of the entries as MessagePack>.<CRC-32 of those bytes, 8 hex digits>
// Every key the store holds goes in, with its type.
namespace savetext {

inline constexpr int kVersion = 1;
// Longer pasted text is refused before it is decoded.
inline constexpr std::size_t kMaxLine = 4u << 20;

std::string Export(const engine::Store& store);

// The entries of a line, checked: its shape, version, checksum and every value the game
// reads. Null with one message for the player otherwise.
std::optional<std::vector<engine::StoreEntry>> Decode(const std::string& line, std::string& error);

// Replaces the whole store by the line's entries, in one transaction. A line that does not
// decode, or a store that refuses the write, leaves the store as it was.
bool Import(engine::Store& store, const std::string& line, std::string& error);

// Pieces, exposed for tests.
std::string Base64(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text);
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes);

}  // namespace savetext
