#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Store kept in one SQLite file. Outside a transaction every Set is its own
// write; a transaction lands whole or not at all, also when the process dies in
// the middle (write-ahead log, synchronous=NORMAL).
//
// Errors: opening never throws; Open returns nullptr and describes why. Later
// failures (disk full, file removed) are written to the Log as errors; a failed
// write inside a transaction makes Commit roll everything back and return false.
class SqliteStore final : public engine::Store {
public:
    // Opens or creates the store at path through the host's file system
    // (engine/FileSystem.h; the portable one when the host set none): missing folders and a new file owner-only, an
    // existing file tightened to owner-only once it opened whole. A path that is
    // a link, a folder, unreadable or unwritable, and a file that is not a
    // healthy database, are reported and left exactly as they were; `damaged`
    // tells the last apart (a new game can start only by moving it aside).
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error = nullptr,
                                             bool* damaged = nullptr);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::string& path() const { return path_; }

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

protected:
    void OnBegin() override;
    bool OnCommit() override;
    void OnRollback() override;

private:
    struct Statements;
    SqliteStore(std::string path, sqlite3* db);
    std::optional<engine::StoreValue> Read(const std::string& key) const;
    void Write(const std::string& key, const engine::StoreValue& value);
    bool Step(sqlite3_stmt* stmt, const char* what) const;  // runs a write, logs failures
    std::string Why() const;                                 // the last failure, in words

    std::string path_;
    sqlite3* db_;
    std::unique_ptr<Statements> st_;
    mutable bool failedInTransaction_ = false;
};

}  // namespace platform
