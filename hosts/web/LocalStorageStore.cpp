/*
 * Keeps the game's values in a map and writes them as one JSON text into one storage item. The
 * constructor loads that item through Decode, and reads go to Current(), the open transaction's
 * copy or else saved_. Writes go through Change, which edits the copy during a transaction and
 * otherwise persists at once. saved_ is replaced only after Persist succeeds, so a refused write
 * leaves it alone.
 */
#include "hosts/web/LocalStorageStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace web {

using engine::StoreEntry;
using engine::StoreType;
using engine::StoreValue;
using nlohmann::json;

namespace {

// Decode accepts this exact text only, so changing it makes existing saves unreadable and sends
// them aside.
constexpr const char* kFormat = "zarvello-store-1";

// Nine significant digits give every float back exactly; strtof reads the
// "inf" and "nan" that printf writes.
std::string FloatText(float v) {
    // 0.1f becomes "0.100000001", which strtof turns back into the same float.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::optional<float> ParseFloatText(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    // The whole text has to be the number: "1.5x" stops at the x and is refused.
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

// Null when the key is absent or holds another type, so GetInt on a stored float gives the
// default. The pointer reaches into the map and is good only until that entry is changed or
// erased.
template <typename T>
const T* Find(const LocalStorageStore::Values& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::optional<std::string> LocalStorageStore::Encode(const Values& values) {
    json entries = json::object();
    for (const auto& [key, value] : values) {
        // Relies on StoreType numbering its kinds in the order of StoreValue's alternatives.
        switch (static_cast<StoreType>(value.index())) {
            // An entry is a type letter and a value, so a key "gold" holding 5 is written as
            // "gold":["i",5].
            case StoreType::Int: entries[key] = {"i", std::get<std::int32_t>(value)}; break;
            // Floats go as text because JSON numbers have no inf or nan.
            case StoreType::Float: entries[key] = {"f", FloatText(std::get<float>(value))}; break;
            case StoreType::String: entries[key] = {"s", std::get<std::string>(value)}; break;
        }
    }
    try {
        return json{{"format", kFormat}, {"entries", entries}}.dump();
    } catch (const json::exception&) {
        return std::nullopt;  // a key or text that is not UTF-8: a JavaScript string cannot hold it
    }
}

std::optional<LocalStorageStore::Values> LocalStorageStore::Decode(const std::string& text) {
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Text that fails to parse gives a discarded value, which is not an object, so it ends here
    // too.
    if (!doc.is_object() || doc.value("format", json()) != kFormat) return std::nullopt;
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, e] : entries->items()) {
        // One bad entry rejects the whole text, so a save is not loaded in part.
        if (!e.is_array() || e.size() != 2 || !e[0].is_string()) return std::nullopt;
        const std::string type = e[0].get<std::string>();
        const json& v = e[1];
        if (type == "i" && v.is_number_integer()) {
            // Read as 64 bits first, so that 3000000000 is seen to be out of range and not cut
            // down to 32 bits.
            const auto n = v.get<std::int64_t>();
            if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            values[key] = static_cast<std::int32_t>(n);
        } else if (type == "f" && v.is_string()) {
            auto f = ParseFloatText(v.get<std::string>());
            if (!f) return std::nullopt;
            values[key] = *f;
        } else if (type == "s" && v.is_string()) {
            values[key] = v.get<std::string>();
        } else {
            return std::nullopt;
        }
    }
    return values;
}

LocalStorageStore::LocalStorageStore(std::shared_ptr<ItemStorage> items, std::string item)
    : items_(std::move(items)), item_(std::move(item)) {
    const std::optional<std::string> text = items_->Get(item_);
    if (!text) return;  // a new game
    if (auto values = Decode(*text)) {
        saved_ = std::move(*values);
        return;
    }
    // Unreadable: keep it under a free name before anything can overwrite it.
    for (int n = 1;; ++n) {
        std::string aside = item_ + ".unreadable-" + std::to_string(n);
        // A taken name is skipped so that an earlier kept text survives: with "-1" present, this
        // one goes to "-2".
        if (items_->Get(aside)) continue;
        std::string error;
        // The copy comes before the removal: if it is refused, the only text is still in its
        // place.
        if (items_->Set(aside, *text, error)) {
            items_->Remove(item_);
            keptAside_ = aside;
            engine::Log::Error("store: the save in localStorage '" + item_ + "' is unreadable; kept as '" + aside +
                               "', a new game starts");
        } else {
            blocked_ = true;
            engine::Log::Error("store: the save in localStorage '" + item_ + "' is unreadable and cannot be kept aside (" +
                               error + "); it is left in place and nothing will be saved");
        }
        return;
    }
}

bool LocalStorageStore::Persist(const Values& values, const char* what) {
    if (blocked_) {
        engine::Log::Error(std::string("store: ") + what + " refused: an unreadable save is in the way");
        return false;
    }
    const std::optional<std::string> text = Encode(values);
    if (!text) {
        engine::Log::Error(std::string("store: ") + what + " refused: a key or text is not UTF-8");
        return false;
    }
    std::string error;
    if (!items_->Set(item_, *text, error)) {
        engine::Log::Error(std::string("store: ") + what + " refused by localStorage (" + error + "); nothing saved");
        return false;
    }
    return true;
}

void LocalStorageStore::Change(const std::function<void(Values&)>& edit) {
    if (pending_) {
        edit(*pending_);
        return;
    }
    Values next = saved_;
    edit(next);
    if (Persist(next, "write")) saved_ = std::move(next);
}

bool LocalStorageStore::HasKey(const std::string& key) const { return Current().count(key) != 0; }

std::int32_t LocalStorageStore::GetInt(const std::string& key, std::int32_t def) const {
    const auto* v = Find<std::int32_t>(Current(), key);
    return v ? *v : def;
}

void LocalStorageStore::SetInt(const std::string& key, std::int32_t value) {
    // The assignment replaces the whole variant, so a key that held a float or a string becomes an
    // int.
    Change([&](Values& v) { v[key] = value; });
}

float LocalStorageStore::GetFloat(const std::string& key, float def) const {
    const auto* v = Find<float>(Current(), key);
    return v ? *v : def;
}

void LocalStorageStore::SetFloat(const std::string& key, float value) {
    Change([&](Values& v) { v[key] = value; });
}

std::string LocalStorageStore::GetString(const std::string& key, std::string def) const {
    const auto* v = Find<std::string>(Current(), key);
    return v ? *v : def;
}

void LocalStorageStore::SetString(const std::string& key, const std::string& value) {
    Change([&](Values& v) { v[key] = value; });
}

void LocalStorageStore::DeleteKey(const std::string& key) {
    // Without this, deleting an absent key outside a transaction would still rewrite the whole
    // item.
    if (!HasKey(key)) return;
    Change([&](Values& v) { v.erase(key); });
}

void LocalStorageStore::DeleteAll() {
    // The item is not removed: the next write stores it with an empty set of entries.
    Change([](Values& v) { v.clear(); });
}

std::vector<StoreEntry> LocalStorageStore::Entries() const {
    std::vector<StoreEntry> out;
    for (const auto& [key, value] : Current())
        out.push_back({key, static_cast<StoreType>(value.index()), value});
    return out;
}

void LocalStorageStore::OnBegin() { pending_ = saved_; }

bool LocalStorageStore::OnCommit() {
    // Needs OnBegin first, as pending_ is used without a test. It is closed before the write, so
    // after a refused commit reads come from saved_ again and the transaction's edits are gone.
    Values values = std::move(*pending_);
    pending_.reset();
    if (!Persist(values, "save")) return false;
    saved_ = std::move(values);
    return true;
}

void LocalStorageStore::OnRollback() { pending_.reset(); }

}  // namespace web
