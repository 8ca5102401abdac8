/*
 * Turns a path into an open SQLite connection with its usable rows loaded, then serves single-row
 * writes through two statements that are prepared once and reused. Opening is one attempt that
 * either yields a finished object or names a problem. Only a damaged verdict makes open move the
 * file away and try a second time; a locked or unopenable file stays where it is. A null result
 * comes with empty rows, so the caller never sees half a load.
 */
#include "platform/store/StoreDb.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace lp {
namespace {

// Long enough to ride out another copy of the game finishing a commit, short enough
// that a store held open elsewhere delays start-up only briefly.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY, kind INTEGER, "
                                "ival INTEGER, fval REAL, sval TEXT)";
constexpr const char* kSelect = "SELECT key, kind, ival, fval, sval FROM progress";
constexpr const char* kPut =
    "INSERT OR REPLACE INTO progress (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kErase = "DELETE FROM progress WHERE key = ?1";

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStmt {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// Runs a statement of fixed text and keeps the first column of its first row.
int exec_first(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // Owned before the result is checked, so every return finalizes the statement; after a failed
    // prepare it is null and there is nothing to free.
    StmtHandle stmt(raw);
    if (rc != SQLITE_OK) return rc;
    // Stepping on to SQLITE_DONE lets the statement finish and brings out late errors. Only the
    // first non-empty text is kept, so a check that reports several problems yields one of them.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (first && first->empty()) {
            const auto* text = sqlite3_column_text(raw, 0);
            *first = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Takes the length from SQLite rather than from a terminator, so a value with a zero byte inside
// stays whole. NULL becomes an empty string.
std::string text_column(sqlite3_stmt* s, int col) {
    const auto* p = sqlite3_column_text(s, col);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_column_bytes(s, col)))
             : std::string();
}

// An empty view may have no data pointer, which SQLite would store as NULL, not "".
void bind_text(sqlite3_stmt* s, int col, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes must stay valid
    // until the statement has been stepped. put and erase step before they return.
    sqlite3_bind_text64(s, col, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

} // namespace

// Outcome of one try: db is set only when problem is none; otherwise message holds the reason for
// the log.
struct StoreDb::Attempt {
    std::unique_ptr<StoreDb> db;
    Problem problem = Problem::none;
    std::string message;
};

StoreDb::StoreDb(sqlite3* db, sqlite3_stmt* put, sqlite3_stmt* erase) : db_(db), put_(put), erase_(erase) {}

StoreDb::~StoreDb() {
    // Statements go before their connection; sqlite3_close_v2 would otherwise keep it alive until
    // the last of them was finalized.
    sqlite3_finalize(put_);
    sqlite3_finalize(erase_);
    sqlite3_close_v2(db_); // the last connection folds the WAL back into the file
}

StoreDb::Attempt StoreDb::attempt(const std::string& path, Store::Sync sync,
                                  std::vector<Store::Entry>& rows) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open usually still hands back a connection that must be closed, so it is owned
    // before rc is looked at. Declared ahead of the statement handles, it is also destroyed after
    // them.
    DbHandle db(raw);
    auto fail = [&](int code, Problem otherwise) {
        // The low byte is the primary code, so extended codes are sorted too: 517, a form of
        // SQLITE_BUSY, gives 517 & 255 = 5. Busy and damaged override the caller's choice, so a
        // lock met while creating the table does not get the file set aside.
        const int primary = code & 0xff;
        Problem p = otherwise;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) p = Problem::busy;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) p = Problem::damaged;
        return Attempt{nullptr, p, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)};
    };
    if (rc != SQLITE_OK) return fail(rc, Problem::unopenable);
    // SQLite can fall back to read-only access and still report success; without this test the
    // first sign would be a failing write.
    if (sqlite3_db_readonly(raw, "main") == 1)
        return Attempt{nullptr, Problem::unopenable, "the file is read-only"};
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    std::string check;
    // Opening alone does not validate the content. A file that is no database fails here with an
    // error code, while faults inside a real one come back as rows of text.
    if ((rc = exec_first(raw, "PRAGMA quick_check", &check)) != SQLITE_OK)
        return fail(rc, Problem::unopenable);
    if (check != "ok") return Attempt{nullptr, Problem::damaged, "integrity check: " + check};

    std::string mode;
    if ((rc = exec_first(raw, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
        return fail(rc, Problem::unopenable);
    if (mode != "wal")
        log::warn("progress store {}: write-ahead log not available here, using '{}'", path, mode);
    const char* sync_sql =
        sync == Store::Sync::full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = exec_first(raw, sync_sql)) != SQLITE_OK) return fail(rc, Problem::unopenable);
    // A table that is not ours (another program's file at this path) counts as damaged.
    if ((rc = exec_first(raw, kCreate)) != SQLITE_OK) return fail(rc, Problem::damaged);

    sqlite3_stmt* sel_raw = nullptr;
    // IF NOT EXISTS accepts any table already named progress, whatever its columns; a missing
    // column comes to light when this statement is prepared.
    if ((rc = sqlite3_prepare_v2(raw, kSelect, -1, &sel_raw, nullptr)) != SQLITE_OK)
        return fail(rc, Problem::damaged);
    StmtHandle sel(sel_raw);
    std::size_t skipped = 0;
    while ((rc = sqlite3_step(sel_raw)) == SQLITE_ROW) {
        Store::Entry e;
        e.key = text_column(sel_raw, 0);
        const auto kind = sqlite3_column_int(sel_raw, 1);
        // SQLite allows NULL in a TEXT primary key, and a kind outside 1 to 3 has no enumerator to
        // cast to. Such rows are skipped but stay in the file.
        if (sqlite3_column_type(sel_raw, 0) == SQLITE_NULL || kind < 1 || kind > 3) {
            ++skipped;
            continue;
        }
        e.kind = static_cast<Store::Kind>(kind);
        // All three value columns are read whatever the kind: NULL arrives as 0, 0.0 or an empty
        // string, so only the field that kind names carries meaning.
        e.int_value = sqlite3_column_int(sel_raw, 2);
        e.float_value = static_cast<float>(sqlite3_column_double(sel_raw, 3));
        e.string_value = text_column(sel_raw, 4);
        rows.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) return fail(rc, Problem::damaged);
    if (skipped > 0) log::warn("progress store {}: {} unreadable rows ignored", path, skipped);

    sqlite3_stmt* put_raw = nullptr;
    rc = sqlite3_prepare_v2(raw, kPut, -1, &put_raw, nullptr);
    StmtHandle put(put_raw);
    if (rc != SQLITE_OK) return fail(rc, Problem::damaged);
    sqlite3_stmt* erase_raw = nullptr;
    rc = sqlite3_prepare_v2(raw, kErase, -1, &erase_raw, nullptr);
    StmtHandle erase(erase_raw);
    if (rc != SQLITE_OK) return fail(rc, Problem::damaged);
    // Ownership passes to the new object, whose destructor frees all three pointers.
    return Attempt{std::unique_ptr<StoreDb>(new StoreDb(db.release(), put.release(), erase.release())),
                   Problem::none,
                   {}};
}

bool StoreDb::set_aside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string stamp = path + ".damaged-" + timestamp();
    std::string aside = stamp;
    // A name counts as taken if a database or a log already uses it. A second damaged file within
    // the same second gets the suffix "-2", the next "-3".
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = stamp + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        log::error(
            "progress store {} is damaged and could not be set aside ({}): progress of this run is kept "
            "in memory only",
            path, ec.message());
        return false;
    }
    // Its write-ahead log belongs to the damaged file: left here it would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        // SQLite finds a log by adding the suffix to the database's name, so the pair keeps
        // matching names after the move.
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    log::error("progress store {} was damaged; it is kept as {} and a fresh store is started", path, aside);
    return true;
}

std::unique_ptr<StoreDb> StoreDb::open(const std::string& path, Store::Sync sync,
                                       std::vector<Store::Entry>& rows) {
    Attempt a = attempt(path, sync, rows);
    if (a.problem == Problem::damaged) {
        log::error("progress store {} is damaged: {}", path, a.message);
        // The failed attempt may have loaded rows before it hit the damage; they must not mix with
        // those of the fresh file.
        rows.clear();
        if (!set_aside(path)) return nullptr;
        // Tried once more only: a second damaged verdict ends below in memory-only mode instead of
        // looping.
        a = attempt(path, sync, rows);
    }
    switch (a.problem) {
    case Problem::none:
        log::debug("progress store {} opened with {} values", path, rows.size());
        return std::move(a.db);
    case Problem::busy:
        log::warn(
            "progress store {} is locked by another process ({}): progress of this run is kept in memory "
            "only and will not be saved",
            path, a.message);
        break;
    case Problem::unopenable:
    case Problem::damaged:
        log::warn(
            "progress store {} cannot be opened ({}): progress of this run is kept in memory only and will "
            "not be saved",
            path, a.message);
        break;
    }
    rows.clear();
    return nullptr;
}

bool StoreDb::run(sqlite3_stmt* stmt) {
    // The result is saved before the reset, which makes the statement ready for new bindings and
    // another step. Erasing an absent key also ends in SQLITE_DONE and counts as success.
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

bool StoreDb::put(std::string_view key, Store::Kind kind, std::int32_t i, float f, std::string_view s) {
    bind_text(put_, 1, key);
    sqlite3_bind_int(put_, 2, static_cast<int>(kind));
    // Bindings survive a reset, so the columns this kind does not use are set to NULL explicitly.
    // Otherwise an int written after a string would still carry the old text pointer.
    if (kind == Store::Kind::int32)
        sqlite3_bind_int(put_, 3, i);
    else
        sqlite3_bind_null(put_, 3);
    if (kind == Store::Kind::float32)
        sqlite3_bind_double(put_, 4, f);
    else
        sqlite3_bind_null(put_, 4);
    if (kind == Store::Kind::string)
        bind_text(put_, 5, s);
    else
        sqlite3_bind_null(put_, 5);
    return run(put_);
}

bool StoreDb::erase(std::string_view key) {
    bind_text(erase_, 1, key);
    return run(erase_);
}

std::string StoreDb::error() const {
    return sqlite3_errmsg(db_);
}

} // namespace lp
