#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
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
    //
    // One writer: the store holds the file's lock (FileSystem::LockStore) for its life;
    // `lock` passes one the caller took already (to move the old file aside first),
    // else Open takes it and refuses a file another program holds (`held`).
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error = nullptr,
                                             bool* damaged = nullptr, std::shared_ptr<engine::FileLock> lock = nullptr,
                                             bool* held = nullptr);
    // Reads an existing store without writing anything: no file is created, nothing is
    // changed, no lock is taken (the last landed save of a running game reads too).
    // Null with the reason for a missing file (`missing`) and a damaged one (`damaged`).
    static std::unique_ptr<SqliteStore> OpenReadOnly(const std::string& path, std::string* error = nullptr,
                                                     bool* damaged = nullptr, bool* missing = nullptr);
    // The lock Open takes, for a caller that must hold it before Open (see Open).
    static std::shared_ptr<engine::FileLock> Lock(const std::string& path, std::string* error = nullptr, bool* held = nullptr);

    // Moves the store at path aside to `aside`, with its side files, for the caller that
    // holds its lock. The main file goes first and a note (path + ".moving") names
    // where: a kill between the steps leaves the save whole at one name, its log never
    // beside another file. On failure everything is put back. True when nothing was
    // at path.
    static bool MoveAside(const std::string& path, const std::string& aside, std::string& error);
    // Completes a move aside that was stopped in the middle (Open and MoveAside call it
    // first): side files left behind follow their main file. Side files with no main
    // file and no note are moved out of a new store's way (path + ".orphaned-N").
    // Returns what it did, for the log; empty when there was nothing to do.
    static std::string FinishMoveAside(const std::string& path);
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
    SqliteStore(std::string path, sqlite3* db, std::shared_ptr<engine::FileLock> lock);
    std::optional<engine::StoreValue> Read(const std::string& key) const;
    void Write(const std::string& key, const engine::StoreValue& value);
    bool Step(sqlite3_stmt* stmt, const char* what) const;  // runs a write, logs failures
    std::string Why() const;                                 // the last failure, in words

    std::string path_;
    std::shared_ptr<engine::FileLock> lock_;
    sqlite3* db_;
    std::unique_ptr<Statements> st_;
    mutable bool failedInTransaction_ = false;
    std::vector<std::string> cleanUp_;  // side files a read-only look made
};

}  // namespace platform
