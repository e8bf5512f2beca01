/*
 * Keeps items in a map and refuses a write that would take the total size over the quota.
 */
#include "hosts/web/ItemStorage.h"

namespace web {

std::optional<std::string> MemoryItems::Get(const std::string& key) const {
    auto it = items.find(key);
    if (it == items.end()) return std::nullopt;
    return it->second;
}

bool MemoryItems::Set(const std::string& key, const std::string& value, std::string& error) {
    std::size_t total = key.size() + value.size();
    // The key's old value is not counted, since it is replaced: with a quota of 10, "a" can go
    // from "1234" to "123456789".
    for (const auto& [k, v] : items)
        if (k != key) total += k.size() + v.size();
    if (total > quota) {
        error = "quota exceeded";
        return false;
    }
    items[key] = value;
    return true;
}

void MemoryItems::Remove(const std::string& key) { items.erase(key); }

}  // namespace web
