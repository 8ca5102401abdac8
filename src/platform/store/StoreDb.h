#pragma once
// The SQLite side of the progress store: opening (with the checks that decide whether
// a file can be trusted), loading every row and one commit per change. Values and
// keys only ever reach SQL as bound parameters.
#include "platform/store/Store.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lp {

class StoreDb {
public:
    // Opens `path`, setting a damaged file aside and starting afresh. nullptr when the
    // file cannot be used (already logged); the store then stays in memory.
    static std::unique_ptr<StoreDb> open(const std::string& path, Store::Sync sync,
                                         std::vector<Store::Entry>& rows);
    ~StoreDb();
    StoreDb(const StoreDb&) = delete;
    StoreDb& operator=(const StoreDb&) = delete;

    // One committed write each; false on failure (see error()).
    bool put(std::string_view key, Store::Kind kind, std::int32_t i, float f, std::string_view s);
    bool erase(std::string_view key);
    std::string error() const;

private:
    enum class Problem { none, unopenable, busy, damaged };
    struct Attempt;

    StoreDb(sqlite3* db, sqlite3_stmt* put, sqlite3_stmt* erase);
    static Attempt attempt(const std::string& path, Store::Sync sync, std::vector<Store::Entry>& rows);
    static bool set_aside(const std::string& path);
    bool run(sqlite3_stmt* stmt);

    sqlite3* db_;
    sqlite3_stmt* put_;
    sqlite3_stmt* erase_;
};

} // namespace lp
