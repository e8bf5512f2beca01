#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The order matches StoreValue's alternatives (type == value.index()) and is
// the type code written to disk: append only, never reorder.
enum class StoreType { Int, Float, String };
using StoreValue = std::variant<std::int32_t, float, std::string>;

struct StoreEntry {
    std::string key;
    StoreType type;
    StoreValue value;
    bool operator==(const StoreEntry&) const = default;
};

// Typed key-value store for the game's settings and saves. Each key holds one
// value of one type; reading it as another type gives the caller's default,
// the way a game engine's preferences behave. Single-threaded.
//
// Transactions group writes so a save lands whole or not at all. They do not
// nest: BeginTransaction while one is open, or Commit/Rollback with none open,
// throws std::logic_error (a programming error, not a run-time condition).
class Store {
public:
    virtual ~Store() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual float GetFloat(const std::string& key, float def = 0) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, std::string def = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Every entry, sorted by key (byte order).
    virtual std::vector<StoreEntry> Entries() const = 0;

    void BeginTransaction();
    // True when every write of the transaction landed; false means none did.
    bool Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

protected:
    virtual void OnBegin() = 0;
    virtual bool OnCommit() = 0;
    virtual void OnRollback() = 0;

private:
    bool inTransaction_ = false;
};

// Begins a transaction; rolls it back on destruction unless Commit() was called,
// so an exception or early return in the middle of a save writes nothing.
class StoreTransaction {
public:
    explicit StoreTransaction(Store& store);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    bool Commit();

private:
    Store* store_;
};

// Keeps everything in memory (tests, headless runs). A transaction is a
// snapshot that Rollback restores.
class MemoryStore final : public Store {
public:
    bool HasKey(const std::string& key) const override;
    std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    float GetFloat(const std::string& key, float def = 0) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, std::string def = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<StoreEntry> Entries() const override;

protected:
    void OnBegin() override;
    bool OnCommit() override;
    void OnRollback() override;

private:
    std::map<std::string, StoreValue> values_;
    std::optional<std::map<std::string, StoreValue>> snapshot_;
};

}  // namespace engine
