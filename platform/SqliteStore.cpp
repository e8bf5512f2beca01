#include "platform/SqliteStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "platform/PortableFiles.h"

namespace platform {

using engine::Log;
using engine::StoreEntry;
using engine::StoreType;
using engine::StoreValue;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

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

namespace {
// The database's message, with the system's reason when there is one ("disk I/O
// error" alone hides a full disk or a file-size limit).
std::string Describe(sqlite3* db) {
    std::string why = sqlite3_errmsg(db);
    if (int sys = sqlite3_system_errno(db)) why += std::string(" (") + std::strerror(sys) + ")";
    return why;
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error, bool* damaged) {
    std::string why;
    if (damaged) *damaged = false;
    auto fail = [&](const std::string& detail, bool damage = false) -> std::unique_ptr<SqliteStore> {
        if (error) *error = "cannot open store '" + path + "': " + detail;
        if (damaged) *damaged = damage;
        return nullptr;
    };
    if (path.empty()) return fail("empty path");
    engine::FileSystem& files = StoreFiles();
    if (!files.PrepareStoreFile(path, why)) return fail(why);

    sqlite3* db = nullptr;
    // No following of links: the path was checked to be a plain file.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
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
        why = Describe(db);
        sqlite3_finalize(check);
        return fail(why, IsDamage(rc));
    }
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    std::string result = verdict ? verdict : "";
    sqlite3_finalize(check);
    if (result != "ok") {
        // The report lists every bad page; a line or two says enough.
        for (char& ch : result)
            if (ch == '\n') ch = ' ';
        if (result.size() > 200) result = result.substr(0, 200) + "...";
        return fail("damaged database: " + result, true);
    }

    // With the write-ahead log, NORMAL keeps every commit whole when the process dies;
    // only a power cut can drop the last few saves, and never corrupts the file. The game
    // saves on every coin change, so an fsync per save would cost more than it protects.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(Describe(db), IsDamage(rc));
    }
    if (!store->st_->Prepare(db)) return fail(sqlite3_errmsg(db));
    // Only a file that opened whole is changed: a refused one keeps its mode.
    files.RestrictToOwner(path);
    return store;
}

SqliteStore::SqliteStore(std::string path, sqlite3* db)
    : path_(std::move(path)), db_(db), st_(std::make_unique<Statements>()) {}

SqliteStore::~SqliteStore() {
    st_.reset();           // statements first, then the connection;
    sqlite3_close_v2(db_); // an open transaction is rolled back by the close
}

std::string SqliteStore::Why() const { return Describe(db_); }

bool SqliteStore::Step(sqlite3_stmt* stmt, const char* what) const {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Log::Error("store '" + path_ + "': " + what + " failed: " + Why());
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

}  // namespace platform
