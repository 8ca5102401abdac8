/*
 * Keeps the values in a map in memory and mirrors changes to a database when one is open. Opening
 * copies the file's rows into the map, and from then on the getters read memory alone. put() and
 * remove() change the map first and the file second, so a failed write is logged and the run
 * carries on with the new state.
 */
#include "platform/store/Store.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/store/StoreDb.h"

namespace lp {
namespace {

// Every commit waits for the disk (about 0.2 ms median, 0.4 ms p99, measured in
// bench/store.cpp): progress writes are rare, and a purchase must survive a phone
// losing power as well as the game being killed.
constexpr Store::Sync kDefaultSync = Store::Sync::full;

} // namespace

Store::Store(std::string path) : path_(std::move(path)) {}
Store::~Store() = default;

std::unique_ptr<Store> Store::open(const std::string& path) {
    return open(path, kDefaultSync);
}

std::unique_ptr<Store> Store::open(const std::string& path, Sync sync) {
    std::unique_ptr<Store> store(new Store(path));
    // For these paths db_ stays null, and put() and remove() end at the map.
    if (path == ":memory:" || path.empty()) return store;
    std::vector<Entry> rows;
    store->db_ = StoreDb::open(path, sync, rows);
    for (auto& e : rows) {
        Value v;
        // A row that is neither of the two number kinds is loaded as a string.
        if (e.kind == Kind::int32)
            v = e.int_value;
        else if (e.kind == Kind::float32)
            v = e.float_value;
        else
            v = std::move(e.string_value);
        store->values_.insert_or_assign(std::move(e.key), std::move(v));
    }
    return store;
}

std::string Store::default_path() {
    return files::user_data_dir() + "/progress.db";
}

std::int32_t Store::get_int(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    // Nothing is converted: a key that holds a float or a string reads as 0, just like a missing
    // one. has() tells the two apart.
    return v ? *v : 0;
}

float Store::get_float(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

std::optional<std::string> Store::get_string(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? std::optional<std::string>(*v) : std::nullopt;
}

bool Store::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Store::set_int(std::string_view key, std::int32_t value) {
    put(key, value);
}
void Store::set_float(std::string_view key, float value) {
    put(key, value);
}
void Store::set_string(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

void Store::put(std::string_view key, Value value) {
    auto it = values_.find(key);
    // The search works on the view, so a key string is built only for a new entry. Overwriting may
    // also change the type: a key set as an int can become a string.
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    if (!db_) return;
    const Value& v = it->second;
    // The stored kind is the variant's index plus one, so the first alternative is saved as 1.
    // Kind and the variant must keep the same order, or rows already saved would load as another
    // type.
    const auto kind = static_cast<Kind>(v.index() + 1);
    const auto* i = std::get_if<std::int32_t>(&v);
    const auto* f = std::get_if<float>(&v);
    const auto* s = std::get_if<std::string>(&v);
    // The database call takes a value of each type; those the key does not hold go in as 0 or
    // empty, and the kind says which one counts.
    if (!db_->put(key, kind, i ? *i : 0, f ? *f : 0.0f, s ? std::string_view(*s) : std::string_view())) {
        // The value stays in memory, so this run goes on with it; only the file missed it.
        log::error("progress store {}: could not save \"{}\" ({}); it is kept for this run only", path_, key,
                   db_->error());
    }
}

void Store::remove(std::string_view key) {
    const auto it = values_.find(key);
    // A key missing from the map ends here, without a database call.
    if (it == values_.end()) return;
    values_.erase(it);
    if (db_ && !db_->erase(key))
        log::error("progress store {}: could not delete \"{}\" ({}); it comes back at the next start", path_,
                   key, db_->error());
}

// Returns copies, so the caller may change the store while walking the list. In each entry only
// the field matching its kind is filled in.
std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry e;
        e.key = key;
        e.kind = static_cast<Kind>(value.index() + 1);
        if (const auto* i = std::get_if<std::int32_t>(&value)) e.int_value = *i;
        if (const auto* f = std::get_if<float>(&value)) e.float_value = *f;
        if (const auto* s = std::get_if<std::string>(&value)) e.string_value = *s;
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace lp
