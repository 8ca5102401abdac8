#pragma once
// The player's progress: money, purchases, unlocks, settings and the saved position,
// kept under string keys as int32, float32 or string values. Reads come from an
// in-memory copy; every write goes straight to an SQLite file (one commit per write),
// so nothing the player earned is lost when the game is killed.
//
// The game must always start: when the file cannot be opened or is held by another
// copy of the game, the store keeps values in memory for this run and says so; a
// damaged file is set aside (kept, never deleted) and a fresh one is started.
// Use it from the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lp {

class StoreDb;

class Store {
public:
    enum class Kind : std::int32_t { int32 = 1, float32 = 2, string = 3 };
    // How hard each commit waits for the disk. full also survives a power cut (a phone
    // whose battery dies); normal only survives the process being killed.
    enum class Sync { full, normal };

    struct Entry {
        std::string key;
        Kind kind = Kind::int32;
        std::int32_t int_value = 0;
        float float_value = 0.0f;
        std::string string_value;
    };

    // ":memory:" keeps everything in memory (tests). Never fails: see the class comment.
    static std::unique_ptr<Store> open(const std::string& path);
    static std::unique_ptr<Store> open(const std::string& path, Sync sync);
    // $XDG_DATA_HOME/lampion/progress.db (or ~/.local/share/lampion/progress.db).
    static std::string default_path();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // 0 when the key is absent or holds another kind of value.
    std::int32_t get_int(std::string_view key) const;
    float get_float(std::string_view key) const;
    std::optional<std::string> get_string(std::string_view key) const;
    bool has(std::string_view key) const;

    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    // Every value, ordered by the bytes of the key (dumps, debugging).
    std::vector<Entry> entries() const;

    const std::string& path() const { return path_; }
    // False when values live in memory only (":memory:", or the file could not be used).
    bool persistent() const { return db_ != nullptr; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    explicit Store(std::string path);
    void put(std::string_view key, Value value);

    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    std::unique_ptr<StoreDb> db_;
};

} // namespace lp
