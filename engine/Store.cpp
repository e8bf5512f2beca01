/*
 * Guards the order of transaction calls for every store and keeps the in-memory store. Store
 * checks and flips the open flag, then hands the work to the OnBegin, OnCommit and OnRollback
 * hooks of the concrete store. StoreTransaction ties that sequence to a scope. MemoryStore writes
 * straight into its map, so reads inside a transaction see the new values, and a copy taken at the
 * start serves to undo them.
 */
#include "engine/Store.h"

#include <stdexcept>

namespace engine {

void Store::BeginTransaction() {
    if (inTransaction_) throw std::logic_error("store transaction already open");
    OnBegin();
    // Set only after OnBegin returns, so a hook that throws leaves no transaction open.
    inTransaction_ = true;
}

bool Store::Commit() {
    if (!inTransaction_) throw std::logic_error("store commit without a transaction");
    inTransaction_ = false;
    return OnCommit();
}

void Store::Rollback() {
    if (!inTransaction_) throw std::logic_error("store rollback without a transaction");
    inTransaction_ = false;
    OnRollback();
}

StoreTransaction::StoreTransaction(Store& store) : store_(&store) { store.BeginTransaction(); }

StoreTransaction::~StoreTransaction() {
    // The owner may have ended the transaction on the store directly.
    if (store_ && store_->InTransaction()) store_->Rollback();
}

bool StoreTransaction::Commit() {
    if (!store_) throw std::logic_error("store transaction already committed");
    Store* store = store_;
    // Cleared before the store commits, so the destructor does not attempt a rollback even when
    // the commit fails or throws.
    store_ = nullptr;
    return store->Commit();
}

// ---- MemoryStore ----

namespace {
// Gives null both for a missing key and for a value of another type, which is how the getters fall
// back to the caller's default.
template <typename T>
const T* Find(const std::map<std::string, StoreValue>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

bool MemoryStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

std::int32_t MemoryStore::GetInt(const std::string& key, std::int32_t def) const {
    const auto* v = Find<std::int32_t>(values_, key);
    return v ? *v : def;
}

void MemoryStore::SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }

float MemoryStore::GetFloat(const std::string& key, float def) const {
    const auto* v = Find<float>(values_, key);
    return v ? *v : def;
}

void MemoryStore::SetFloat(const std::string& key, float value) { values_[key] = value; }

std::string MemoryStore::GetString(const std::string& key, std::string def) const {
    const auto* v = Find<std::string>(values_, key);
    return v ? *v : def;
}

void MemoryStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

void MemoryStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryStore::DeleteAll() { values_.clear(); }

std::vector<StoreEntry> MemoryStore::Entries() const {
    std::vector<StoreEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        // The map iterates in key order, which gives the sorting that Entries promises.
        out.push_back({key, static_cast<StoreType>(value.index()), value});
    }
    return out;
}

void MemoryStore::OnBegin() { snapshot_ = values_; }

bool MemoryStore::OnCommit() {
    snapshot_.reset();
    return true;
}

void MemoryStore::OnRollback() {
    // The snapshot exists here because Rollback throws unless BeginTransaction ran first.
    values_ = std::move(*snapshot_);
    snapshot_.reset();
}

}  // namespace engine
