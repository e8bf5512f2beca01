#include "engine/SqliteStore.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

std::string SysError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

// Creates every missing folder above path as 0700. Existing folders are left
// as they are: tightening e.g. /tmp or the user's home is not ours to do.
bool MakeParentFolders(const std::string& path, std::string& error) {
    for (std::size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string folder = path.substr(0, pos);
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = "'" + folder + "' is not a folder";
                return false;
            }
            continue;
        }
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = SysError("cannot create folder", folder);
            return false;
        }
        ::chmod(folder.c_str(), 0700);  // whatever the umask did
    }
    return true;
}

// Creates the file owner-only before SQLite sees it (SQLite would use 0644) and
// tightens an existing one. SQLite gives its side files the main file's mode.
bool PrepareFile(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        error = SysError("cannot open", path);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        error = "'" + path + "' is not a regular file";
        ok = false;
    } else if (ok && (st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) {
        error = SysError("cannot make owner-only", path);
        ok = false;
    }
    ::close(fd);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::chmod((path + suffix).c_str(), 0600);
    return ok;
}

struct Reset {
    sqlite3_stmt* stmt;
    ~Reset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

}  // namespace

struct SqliteStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* list = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {get, set, del, delAll, list, begin, commit, rollback}) sqlite3_finalize(s);
    }

    bool Prepare(sqlite3* db) {
        struct Item {
            sqlite3_stmt** stmt;
            const char* sql;
        };
        const Item items[] = {
            {&get, "SELECT type, value FROM entries WHERE key = ?1"},
            {&set, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)"},
            {&del, "DELETE FROM entries WHERE key = ?1"},
            {&delAll, "DELETE FROM entries"},
            {&list, "SELECT key, type, value FROM entries ORDER BY key"},
            // IMMEDIATE takes the write lock up front, so a busy file fails at
            // the start of a save rather than halfway through it.
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (const Item& item : items) {
            if (sqlite3_prepare_v2(db, item.sql, -1, item.stmt, nullptr) != SQLITE_OK) return false;
        }
        return true;
    }
};

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error) {
    std::string why;
    auto fail = [&](const std::string& detail) -> std::unique_ptr<SqliteStore> {
        if (error) *error = "cannot open store '" + path + "': " + detail;
        return nullptr;
    };
    if (path.empty()) return fail("empty path");
    if (!MakeParentFolders(path, why) || !PrepareFile(path, why)) return fail(why);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return fail(why);
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);

    // The health check reads only, so a damaged file is reported before the
    // journal switch or the schema below would write into it.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) {
        why = sqlite3_errmsg(db);
        sqlite3_finalize(check);
        return fail(why);
    }
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    std::string result = verdict ? verdict : "";
    sqlite3_finalize(check);
    if (result != "ok") {
        // The report lists every bad page; a line or two says enough.
        for (char& ch : result)
            if (ch == '\n') ch = ' ';
        if (result.size() > 200) result = result.substr(0, 200) + "...";
        return fail("damaged database: " + result);
    }

    // With the write-ahead log, NORMAL keeps every commit whole when the process dies;
    // only a power cut can drop the last few saves, and never corrupts the file. The game
    // saves on every coin change, so an fsync per save would cost more than it protects.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db));
    }
    if (!store->st_->Prepare(db)) return fail(sqlite3_errmsg(db));
    return store;
}

SqliteStore::SqliteStore(std::string path, sqlite3* db)
    : path_(std::move(path)), db_(db), st_(std::make_unique<Statements>()) {}

SqliteStore::~SqliteStore() {
    st_.reset();           // statements first, then the connection;
    sqlite3_close_v2(db_); // an open transaction is rolled back by the close
}

bool SqliteStore::Step(sqlite3_stmt* stmt, const char* what) const {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Log::Error("store '" + path_ + "': " + what + " failed: " + sqlite3_errmsg(db_));
    if (InTransaction()) failedInTransaction_ = true;
    return false;
}

std::optional<StoreValue> SqliteStore::Read(const std::string& key) const {
    sqlite3_stmt* s = st_->get;
    Reset reset{s};
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Log::Error("store '" + path_ + "': read failed: " + sqlite3_errmsg(db_));
        return std::nullopt;
    }
    int column = sqlite3_column_type(s, 1);
    switch (static_cast<StoreType>(sqlite3_column_int(s, 0))) {
        case StoreType::Int: {
            if (column != SQLITE_INTEGER) return std::nullopt;
            std::int64_t v = sqlite3_column_int64(s, 1);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return StoreValue{static_cast<std::int32_t>(v)};
        }
        case StoreType::Float:
            // SQLite keeps NaN as NULL.
            if (column == SQLITE_NULL) return StoreValue{std::numeric_limits<float>::quiet_NaN()};
            if (column != SQLITE_FLOAT && column != SQLITE_INTEGER) return std::nullopt;
            return StoreValue{static_cast<float>(sqlite3_column_double(s, 1))};
        case StoreType::String: {
            if (column != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            return StoreValue{std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)))};
        }
    }
    return std::nullopt;
}

void SqliteStore::Write(const std::string& key, const StoreValue& value) {
    // After a failure the rest of the save is dropped: running it in autocommit
    // mode would land some of it.
    if (InTransaction() && failedInTransaction_) return;
    sqlite3_stmt* s = st_->set;
    Reset reset{s};
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    Step(s, "write");
}

bool SqliteStore::HasKey(const std::string& key) const {
    sqlite3_stmt* s = st_->get;
    Reset reset{s};
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return sqlite3_step(s) == SQLITE_ROW;
}

std::int32_t SqliteStore::GetInt(const std::string& key, std::int32_t def) const {
    auto v = Read(key);
    const auto* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
    return i ? *i : def;
}

void SqliteStore::SetInt(const std::string& key, std::int32_t value) { Write(key, value); }

float SqliteStore::GetFloat(const std::string& key, float def) const {
    auto v = Read(key);
    const auto* f = v ? std::get_if<float>(&*v) : nullptr;
    return f ? *f : def;
}

void SqliteStore::SetFloat(const std::string& key, float value) { Write(key, value); }

std::string SqliteStore::GetString(const std::string& key, std::string def) const {
    auto v = Read(key);
    auto* text = v ? std::get_if<std::string>(&*v) : nullptr;
    return text ? std::move(*text) : def;
}

void SqliteStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void SqliteStore::DeleteKey(const std::string& key) {
    if (InTransaction() && failedInTransaction_) return;
    sqlite3_stmt* s = st_->del;
    Reset reset{s};
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Step(s, "delete");
}

void SqliteStore::DeleteAll() {
    if (InTransaction() && failedInTransaction_) return;
    Reset reset{st_->delAll};
    Step(st_->delAll, "delete all");
}

std::vector<StoreEntry> SqliteStore::Entries() const {
    std::vector<StoreEntry> out;
    std::vector<std::string> keys;
    {
        sqlite3_stmt* s = st_->list;
        Reset reset{s};
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            keys.emplace_back(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        }
        if (rc != SQLITE_DONE) Log::Error("store '" + path_ + "': listing failed: " + sqlite3_errmsg(db_));
    }
    // Decoding goes through Read so both paths agree on what a row means.
    for (auto& key : keys) {
        if (auto v = Read(key)) {
            auto type = static_cast<StoreType>(v->index());
            out.push_back({std::move(key), type, std::move(*v)});
        }
    }
    return out;
}

void SqliteStore::OnBegin() {
    failedInTransaction_ = false;
    Reset reset{st_->begin};
    if (sqlite3_step(st_->begin) != SQLITE_DONE) {
        Log::Error("store '" + path_ + "': begin failed: " + sqlite3_errmsg(db_));
        failedInTransaction_ = true;
    }
}

bool SqliteStore::OnCommit() {
    bool ok = !failedInTransaction_;
    if (ok) {
        Reset reset{st_->commit};
        ok = Step(st_->commit, "commit");
    }
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) {
            Reset reset{st_->rollback};
            Step(st_->rollback, "rollback");
        }
        Log::Error("store '" + path_ + "': transaction rolled back, nothing was saved");
    }
    failedInTransaction_ = false;
    return ok;
}

void SqliteStore::OnRollback() {
    failedInTransaction_ = false;
    if (sqlite3_get_autocommit(db_)) return;  // nothing open (begin failed)
    Reset reset{st_->rollback};
    Step(st_->rollback, "rollback");
}

std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zarvello";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/zarvello";
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return std::string(found->pw_dir) + "/.local/share/zarvello";
    return "zarvello";
}

}  // namespace engine
