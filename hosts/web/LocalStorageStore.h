#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Store.h"
#include "hosts/web/ItemStorage.h"

namespace web {

// The game's store in the page: every key in one localStorage item, rewritten
// whole on each change, so a save lands whole or not at all without anything
// like a journal. Outside a transaction each Set is one write; a transaction
// writes once, at Commit.
//
// A refused write (quota full, storage switched off) changes nothing, neither
// the item nor what this store reads back, and is logged; a refused Commit
// returns false. An item that cannot be read starts a new game: the bad text is
// first copied to another item ("<item>.unreadable-N") and left for a person to
// look at. If even that copy is refused, the bad item is not overwritten: the
// game plays on in memory and every save is refused and logged.
class LocalStorageStore final : public engine::Store {
public:
    static constexpr const char* kDefaultItem = "zarvello.save";

    explicit LocalStorageStore(std::shared_ptr<ItemStorage> items, std::string item = kDefaultItem);

    bool HasKey(const std::string& key) const override;
    std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    float GetFloat(const std::string& key, float def = 0) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, std::string def = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<engine::StoreEntry> Entries() const override;

    // Where an unreadable item was kept aside on opening; empty when none was.
    const std::string& keptAside() const { return keptAside_; }

    // The item's text for a set of values, and back; nullopt for a text that is
    // not a save of this format. Public for tests.
    using Values = std::map<std::string, engine::StoreValue>;
    static std::optional<std::string> Encode(const Values& values);
    static std::optional<Values> Decode(const std::string& text);

protected:
    void OnBegin() override;
    bool OnCommit() override;
    void OnRollback() override;

private:
    const Values& Current() const { return pending_ ? *pending_ : saved_; }
    void Change(const std::function<void(Values&)>& edit);
    bool Persist(const Values& values, const char* what);

    std::shared_ptr<ItemStorage> items_;
    std::string item_;
    Values saved_;                   // what the item holds
    std::optional<Values> pending_;  // the open transaction's working copy
    std::string keptAside_;
    bool blocked_ = false;           // an unreadable item could not be kept aside
};

}  // namespace web
