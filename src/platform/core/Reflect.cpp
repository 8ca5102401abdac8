/*
 * Keeps the table of registered classes and uses it to move values between JSON and live C++
 * objects. Registrations queue up during static initialisation and run on the first init() or
 * class lookup; from then on lookups by name or type return pointers to the same stored ClassInfo.
 * Each value type has a TypeDesc whose read and write function pointers do the conversion, and
 * read_value, read_record and write_value walk lists and records by calling one another through
 * those pointers. Readers report bad input through the LoadContext and return false instead of
 * throwing, so one pass can collect several errors. Script paths and operation calls are resolved
 * over the same class, field and type data.
 */
#include "platform/core/Reflect.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

#include <deque>
#include <map>
#include <unordered_map>

namespace lp {

// ---- registry ------------------------------------------------------------------

namespace {

// The two maps and every caller of a lookup hold raw ClassInfo pointers, so the classes live in a
// deque: push_back there does not move existing elements, as a vector's would.
struct Registry {
    std::deque<ClassInfo> classes;
    std::map<std::string, ClassInfo*, std::less<>> by_name;
    // One class can appear here under two keys, its own type and its pointer type.
    std::unordered_map<std::type_index, ClassInfo*> by_type;
    std::vector<void (*)()> queued;
    bool initialised = false;
};

// A function-local static is built on first use. Registrars in other translation units call
// queue() during static initialisation, in an order the language does not fix, so a
// namespace-scope object might not exist yet.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

// Turns a C++ name into the dotted name used in files and drops one leading "lp.": "lp::ui::Panel"
// becomes "lp.ui.Panel" and then "ui.Panel". A single colon is copied as it is.
std::string display_name(std::string_view cpp) {
    std::string out;
    for (std::size_t i = 0; i < cpp.size(); ++i) {
        if (cpp[i] == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':') {
            out += '.';
            // Steps over the second colon; the loop's own increment covers the first.
            ++i;
        } else {
            out += cpp[i];
        }
    }
    if (out.rfind("lp.", 0) == 0) out = out.substr(3);
    return out;
}

namespace reflect {

// Before init() the function is only stored; afterwards it runs at once, so a registration that
// arrives late still takes effect.
void queue(void (*fn)()) {
    auto& r = registry();
    if (r.initialised) fn();
    else r.queued.push_back(fn);
}

void init() {
    auto& r = registry();
    if (r.initialised) return;
    // Set before the loop for two reasons. A registration that looks up a class re-enters init()
    // and must return at once, and one that calls queue() must run directly rather than grow the
    // vector being iterated.
    r.initialised = true;
    for (auto fn : r.queued) fn();
    r.queued.clear();
}

// Returns a mutable reference to the stored entry, because the class builder goes on to append
// fields and operations to it after this call.
ClassInfo& add_class(ClassInfo info) {
    auto& r = registry();
    // The C++ type identifies a class, not its name. A second registration of a type leaves the
    // first entry in place, logs a warning and returns that first entry.
    if (auto it = r.by_type.find(info.type); it != r.by_type.end()) {
        log::warn("class {} registered twice", info.name);
        return *it->second;
    }
    r.classes.push_back(std::move(info));
    // Taken after the move, since the maps must point at the stored copy and `info` has been
    // emptied.
    ClassInfo* c = &r.classes.back();
    r.by_name[c->name] = c;
    r.by_type[c->type] = c;
    // desc_of() describes a Ref<T> by typeid(T*), which works for a class that is only declared.
    // This second key lets TypeDesc::class_info() resolve such a reference. typeid(void) means
    // that no pointer type was given.
    if (c->pointer_type != std::type_index(typeid(void))) r.by_type[c->pointer_type] = c;
    return *c;
}

// Runs pending registrations first, so a lookup works even when nobody has called init() yet.
// Gives nullptr for an unknown name. The map's transparent comparator lets a string_view be
// searched without building a string.
const ClassInfo* find_class(std::string_view name) {
    init();
    auto& r = registry();
    auto it = r.by_name.find(name);
    return it == r.by_name.end() ? nullptr : it->second;
}

const ClassInfo* find_class(std::type_index type) {
    init();
    auto& r = registry();
    auto it = r.by_type.find(type);
    return it == r.by_type.end() ? nullptr : it->second;
}

// Classes come out in registration order, and the pointers stay valid when more classes are added.
std::vector<const ClassInfo*> all_classes() {
    init();
    std::vector<const ClassInfo*> out;
    for (auto& c : registry().classes) out.push_back(&c);
    return out;
}

} // namespace reflect

// ---- class info ----------------------------------------------------------------

const ClassInfo* ClassInfo::base() const {
    // typeid(void) marks a class without a base and ends every walk up the chain. A base that was
    // never registered also gives nullptr, so the walk stops there too.
    if (base_type == std::type_index(typeid(void))) return nullptr;
    return reflect::find_class(base_type);
}

// Comparing pointers is enough because a type has a single ClassInfo. A class counts as its own
// kind, and a null `other` gives false.
bool ClassInfo::is_a(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base())
        if (c == other) return true;
    return false;
}

// Searches from the most derived class upwards, so a derived field hides a base field of the same
// name.
const FieldInfo* ClassInfo::find_field(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (const auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// Must search in the same order as find_field(), so that the owner returned here belongs to the
// field returned there.
const ClassInfo* ClassInfo::field_owner(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (const auto& f : c->fields)
            if (f.name == n) return c;
    return nullptr;
}

// Collects overloads from the whole chain, derived ones first. bind_call() tries them in this
// order, so a derived operation wins over an inherited one that takes the same arguments.
std::vector<const OpInfo*> ClassInfo::find_ops(std::string_view n) const {
    std::vector<const OpInfo*> out;
    for (const ClassInfo* c = this; c; c = c->base())
        for (const auto& o : c->ops)
            if (o.name == n) out.push_back(&o);
    return out;
}

const ClassInfo* TypeDesc::class_info() const { return reflect::find_class(cpp_type); }

// ---- load context --------------------------------------------------------------

void LoadContext::error(const std::string& path, std::string_view message) const {
    // Without an error list the message is dropped, but the reader still returns false.
    if (errors) errors->add(file, path, message);
}

// For "/Canvas/HUD/Bar", "Canvas" is matched against the root names and "HUD/Bar" is looked up
// below that root. A path without a leading slash is resolved from `self`, and gives nullptr when
// there is none.
Entity* LoadContext::find_entity(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/') {
        path.remove_prefix(1);
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        if (!roots) return nullptr;
        for (Entity* r : *roots) {
            if (r->name() != first) continue;
            if (slash == std::string_view::npos) return r;
            // Several roots may share a name, so a root that lacks the rest of the path does not
            // end the search; the next one with that name is tried.
            if (Entity* e = r->find_path(path.substr(slash + 1))) return e;
        }
        return nullptr;
    }
    return self ? self->find_path(path) : nullptr;
}

// ---- leaf kinds ----------------------------------------------------------------

namespace detail {
namespace {

// Returns false so that a reader can report the error and fail in one return statement.
bool mismatch(const LoadContext& ctx, const std::string& path, const char* expected, const json& j) {
    ctx.error(path, std::string("expected ") + expected + ", found " + j.type_name());
    return false;
}

// Accepts an array of exactly n numbers or an object with exactly the first n of x, y, z, w. On
// failure `out` may be partly filled, so callers pass a scratch array and copy to the real value
// only on success.
bool read_floats(const json& j, float* out, std::size_t n) {
    if (j.is_array()) {
        if (j.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        static const char* names[] = {"x", "y", "z", "w"};
        for (std::size_t i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end() || !it->is_number()) return false;
            out[i] = it->get<float>();
        }
        // All n names were found by now, so a larger size means extra keys: {"x":1,"y":2,"z":3} is
        // refused for n = 2.
        return j.size() == n;
    }
    return false;
}

TypeDesc leaf(Kind k, const char* name, decltype(TypeDesc::read) r, decltype(TypeDesc::write) w) {
    TypeDesc d;
    d.kind = k;
    d.name = name;
    d.read = r;
    d.write = w;
    return d;
}

std::string entity_path_text(const Entity* e) { return e ? e->path() : std::string(); }

} // namespace

// The descriptor is a function-local static, so all callers share one address that stays valid,
// and other descriptors can keep plain pointers to it. The leaf descriptors below work the same
// way.
const TypeDesc* int_desc() {
    static const TypeDesc d = leaf(
        Kind::Int, "int",
        [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
            if (j.is_number_integer()) {
                auto v = j.get<std::int64_t>();
                // Checked in 64 bits before narrowing, so 3000000000 is reported as out of range
                // instead of wrapping to a negative number.
                if (v < INT32_MIN || v > INT32_MAX) {
                    ctx.error(p, "integer out of range");
                    return false;
                }
                *static_cast<std::int32_t*>(dst) = static_cast<std::int32_t>(v);
                return true;
            }
            // A float is accepted when it holds a whole number in range: 3.0 reads as 3, while 3.5
            // falls through to the mismatch error.
            if (j.is_number_float()) {
                double v = j.get<double>();
                if (v == static_cast<double>(static_cast<std::int64_t>(v)) && v >= INT32_MIN && v <= INT32_MAX) {
                    *static_cast<std::int32_t*>(dst) = static_cast<std::int32_t>(v);
                    return true;
                }
            }
            return mismatch(ctx, p, "an integer", j);
        },
        [](const TypeDesc&, const void* src) { return json(*static_cast<const std::int32_t*>(src)); });
    return &d;
}

const TypeDesc* float_desc() {
    static const TypeDesc d = leaf(
        Kind::Float, "float",
        [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
            // Integers count as numbers here, so 2 and 2.0 both read as 2.0f.
            if (!j.is_number()) return mismatch(ctx, p, "a number", j);
            *static_cast<float*>(dst) = j.get<float>();
            return true;
        },
        [](const TypeDesc&, const void* src) { return json(*static_cast<const float*>(src)); });
    return &d;
}

const TypeDesc* bool_desc() {
    static const TypeDesc d = leaf(
        Kind::Bool, "bool",
        [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
            // Strict on purpose of type: 0, 1 and "true" are mismatches and are not converted.
            if (!j.is_boolean()) return mismatch(ctx, p, "true or false", j);
            *static_cast<bool*>(dst) = j.get<bool>();
            return true;
        },
        [](const TypeDesc&, const void* src) { return json(*static_cast<const bool*>(src)); });
    return &d;
}

const TypeDesc* string_desc() {
    static const TypeDesc d = leaf(
        Kind::String, "string",
        [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
            if (!j.is_string()) return mismatch(ctx, p, "a string", j);
            *static_cast<std::string*>(dst) = j.get<std::string>();
            return true;
        },
        [](const TypeDesc&, const void* src) { return json(*static_cast<const std::string*>(src)); });
    return &d;
}

// Defines the descriptor function for a vector of N floats, where N is at most 4 because of the
// scratch array. The target is assigned only after all N numbers have been read, so a failed read
// leaves it unchanged. Values are written back as an array, though objects with x, y, z, w are
// also read.
#define LP_VEC_DESC(fn, T, N, K, label)                                                                       \
    const TypeDesc* fn() {                                                                                    \
        static const TypeDesc d = leaf(                                                                       \
            K, label,                                                                                         \
            [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {     \
                float f[4] = {0, 0, 0, 0};                                                                    \
                if (!read_floats(j, f, N)) return mismatch(ctx, p, "[" #N " numbers]", j);                    \
                T* v = static_cast<T*>(dst);                                                                  \
                for (int i = 0; i < N; ++i) (*v)[i] = f[i];                                                   \
                return true;                                                                                  \
            },                                                                                                \
            [](const TypeDesc&, const void* src) {                                                            \
                const T& v = *static_cast<const T*>(src);                                                     \
                json a = json::array();                                                                       \
                for (int i = 0; i < N; ++i) a.push_back(v[i]);                                                \
                return a;                                                                                     \
            });                                                                                               \
        return &d;                                                                                            \
    }
LP_VEC_DESC(vec2_desc, Vec2, 2, Kind::Vec2, "vec2")
LP_VEC_DESC(vec3_desc, Vec3, 3, Kind::Vec3, "vec3")
LP_VEC_DESC(vec4_desc, Vec4, 4, Kind::Vec4, "vec4")
#undef LP_VEC_DESC

const TypeDesc* color_desc() {
    static const TypeDesc d = leaf(
        Kind::Color, "colour",
        [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
            Color* c = static_cast<Color*>(dst);
            if (j.is_string()) {
                std::string s = j.get<std::string>();
                if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
                    try {
                        unsigned long v = std::stoul(s.substr(1), nullptr, 16);
                        // Six digits carry no alpha, so the value is shifted up and given a full
                        // one. "#ff8000" becomes 0xff8000ff, which unpacks to 1, 128/255 (about
                        // 0.502), 0 and 1.
                        if (s.size() == 7) v = (v << 8) | 0xff;
                        *c = {float((v >> 24) & 0xff) / 255, float((v >> 16) & 0xff) / 255,
                              float((v >> 8) & 0xff) / 255, float(v & 0xff) / 255};
                        return true;
                    } catch (...) {
                    }
                }
                ctx.error(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
                return false;
            }
            float f[4] = {1, 1, 1, 1};
            // Three numbers are an opaque colour. This form must be an array: an object needs all
            // four of x, y, z and w, and is handled by the next test.
            if (j.is_array() && j.size() == 3 && read_floats(j, f, 3)) {
                *c = {f[0], f[1], f[2], 1};
                return true;
            }
            if (read_floats(j, f, 4)) {
                *c = {f[0], f[1], f[2], f[3]};
                return true;
            }
            return mismatch(ctx, p, "a colour [r, g, b(, a)] or \"#rrggbb\"", j);
        },
        [](const TypeDesc&, const void* src) {
            const Color& c = *static_cast<const Color*>(src);
            return json::array({c.r, c.g, c.b, c.a});
        });
    return &d;
}

// Files hold rotations as three Euler angles, while memory holds a quaternion. Different angles
// can describe the same rotation, so a value that is read and written back may show other numbers.
const TypeDesc* quat_desc() {
    static const TypeDesc d = leaf(
        Kind::Quat, "rotation",
        [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
            float f[3];
            if (!read_floats(j, f, 3)) return mismatch(ctx, p, "Euler angles [x, y, z]", j);
            *static_cast<Quat*>(dst) = math::euler(Vec3(f[0], f[1], f[2]));
            return true;
        },
        [](const TypeDesc&, const void* src) {
            Vec3 e = math::to_euler(*static_cast<const Quat*>(src));
            return json::array({e.x, e.y, e.z});
        });
    return &d;
}

const TypeDesc* entity_ref_desc() {
    static const TypeDesc d = leaf(
        Kind::EntityRef, "entity",
        [](const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
            auto* r = static_cast<Ref<Entity>*>(dst);
            // An explicit null clears the reference and succeeds, unlike a path that finds
            // nothing, which is an error and leaves the old reference in place.
            if (j.is_null()) {
                r->reset();
                return true;
            }
            if (!j.is_string()) return mismatch(ctx, p, "an entity path", j);
            Entity* e = ctx.find_entity(j.get<std::string>());
            if (!e) {
                ctx.error(p, "no entity at '" + j.get<std::string>() + "'");
                return false;
            }
            *r = e;
            return true;
        },
        [](const TypeDesc&, const void* src) -> json {
            const Entity* e = static_cast<const Ref<Entity>*>(src)->get();
            return e ? json(entity_path_text(e)) : json(nullptr);
        });
    return &d;
}

// Describes a reference to a component, written as "PATH#Type". Only the type index is stored; the
// class is looked up at read time, because it may be registered after this descriptor is built.
TypeDesc make_object_ref(std::type_index t) {
    TypeDesc d;
    d.kind = Kind::ObjectRef;
    d.cpp_type = t;
    d.name = "reference";
    d.read = [](const TypeDesc& desc, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
        // Every Ref<T> has the same layout; it is written through Ref<Object>.
        auto* r = static_cast<Ref<Object>*>(dst);
        if (j.is_null()) {
            r->reset();
            return true;
        }
        if (!j.is_string()) return mismatch(ctx, p, "\"PATH#Type\"", j);
        const ClassInfo* cls = desc.class_info();
        if (!cls) {
            ctx.error(p, "reference to an unregistered type");
            return false;
        }
        std::string s = j.get<std::string>();
        auto hash = s.find('#');
        std::string epath = hash == std::string::npos ? s : s.substr(0, hash);
        // An empty path means the entity being loaded, so "#Type" names a component beside the one
        // that holds the field.
        Entity* e = epath.empty() ? ctx.self : ctx.find_entity(epath);
        if (!e) {
            ctx.error(p, "no entity at '" + epath + "'");
            return false;
        }
        // "PATH#Type" may name the field's type or a type derived from it.
        const ClassInfo* named = cls;
        if (hash != std::string::npos) {
            named = reflect::find_class(s.substr(hash + 1));
            if (!named) {
                ctx.error(p, "unknown type '" + s.substr(hash + 1) + "'");
                return false;
            }
        }
        // The first component that passes both casts is taken. The named type selects it, and the
        // field's own type must accept it too, so naming an unrelated class cannot put a wrong
        // object into the Ref. For "HUD#Base", a component of a class derived from Base also
        // matches.
        for (const auto& c : e->components())
            if (named->from_object(c.get()) && cls->from_object(c.get())) {
                *r = static_cast<Object*>(c.get());
                return true;
            }
        ctx.error(p, "no " + named->name + " on '" + epath + "'");
        return false;
    };
    d.write = [](const TypeDesc&, const void* src) -> json {
        Object* o = static_cast<const Ref<Object>*>(src)->get();
        auto* b = dynamic_cast<Behaviour*>(o);
        // An empty reference, or a target that is not a Behaviour, is written as null.
        if (!b) return nullptr;
        return b->entity().path() + "#" + (b->class_info() ? b->class_info()->name : std::string("?"));
    };
    return d;
}

// Builds a descriptor that reads an enum by name or by number and writes the name. The lambdas
// capture nothing, since they must convert to plain function pointers, so they reach the table
// through the descriptor passed to them.
TypeDesc make_enum(std::string name, std::vector<std::pair<std::string, int>> values) {
    TypeDesc d;
    d.kind = Kind::Enum;
    d.name = std::move(name);
    d.enum_values = std::move(values);
    d.read = [](const TypeDesc& desc, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
        int v = 0;
        bool found = false;
        if (j.is_string()) {
            for (auto& [n, i] : desc.enum_values)
                if (n == j.get<std::string>()) {
                    v = i;
                    found = true;
                }
        } else if (j.is_number_integer()) {
            v = j.get<int>();
            // A number is accepted only if some name has that value: with values 0, 1 and 2, a 3
            // is an error.
            for (auto& [n, i] : desc.enum_values) found = found || i == v;
        }
        // Also reached for JSON that is neither a string nor an integer, as `found` is still
        // false.
        if (!found) {
            std::string names;
            for (auto& [n, i] : desc.enum_values) names += (names.empty() ? "" : ", ") + n;
            ctx.error(p, "expected one of " + names + " (" + desc.name + ")");
            return false;
        }
        // Game enums are plain int-sized enums.
        *static_cast<int*>(dst) = v;
        return true;
    };
    d.write = [](const TypeDesc& desc, const void* src) -> json {
        int v = *static_cast<const int*>(src);
        for (auto& [n, i] : desc.enum_values)
            if (i == v) return n;
        // A value without a name is written as its number, so it still shows in the output.
        return v;
    };
    return d;
}

// Like object references, records look up their class on each use, so the descriptor can exist
// before the record is registered.
TypeDesc make_record(std::string name, std::type_index t) {
    TypeDesc d;
    d.kind = Kind::Record;
    d.name = std::move(name);
    d.cpp_type = t;
    d.read = [](const TypeDesc& desc, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
        const ClassInfo* cls = desc.class_info();
        if (!cls) {
            ctx.error(p, "type " + desc.name + " is not registered for scene files");
            return false;
        }
        return reflect::read_record(*cls, dst, j, ctx, p);
    };
    d.write = [](const TypeDesc& desc, const void* src) -> json {
        const ClassInfo* cls = desc.class_info();
        return cls ? reflect::record_to_json(*cls, src) : json(nullptr);
    };
    return d;
}

} // namespace detail

// ---- generic read/write --------------------------------------------------------

bool read_value(const TypeDesc& desc, void* dst, const json& j, const LoadContext& ctx, const std::string& path) {
    // Lists are handled here and not by a read function, because their elements need the recursion
    // and a path of their own, such as "Stats/1".
    if (desc.kind == Kind::List) {
        if (!j.is_array()) {
            ctx.error(path, std::string("expected a list, found ") + j.type_name());
            return false;
        }
        // The list takes the length of the array before any element is read. Elements that survive
        // the resize are read in place, so record fields that the JSON leaves out keep their
        // present values.
        desc.list_resize(dst, j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            void* el = desc.list_at(dst, i);
            if (!el) {
                ctx.error(path, "lists of bool are not supported: use a list of int");
                return false;
            }
            // The call stands before `&& ok` so that it runs even after a failure; the other way
            // round, errors after the first bad element would go unreported.
            ok = read_value(*desc.element, el, j[i], ctx, path + "/" + std::to_string(i)) && ok;
        }
        return ok;
    }
    if (!desc.read) {
        ctx.error(path, "type " + desc.name + " cannot be read from a file");
        return false;
    }
    return desc.read(desc, dst, j, ctx, path);
}

json write_value(const TypeDesc& desc, const void* src) {
    if (desc.kind == Kind::List) {
        json a = json::array();
        // list_at takes a non-const pointer because reading shares it; the list is not changed
        // here.
        void* p = const_cast<void*>(src);
        std::size_t n = desc.list_size(src);
        for (std::size_t i = 0; i < n; ++i) {
            void* el = desc.list_at(p, i);
            a.push_back(el ? write_value(*desc.element, el) : json(nullptr));
        }
        return a;
    }
    return desc.write ? desc.write(desc, src) : json(nullptr);
}

namespace reflect {

// Sets the fields named in the JSON object and leaves the others untouched. Good fields are stored
// even when others fail, so false means that at least one key was wrong, not that the record is
// unchanged.
bool read_record(const ClassInfo& cls, void* record, const json& j, const LoadContext& ctx, const std::string& path,
                 std::initializer_list<std::string_view> skip) {
    if (!j.is_object()) {
        ctx.error(path, "expected an object for " + cls.name + ", found " + j.type_name());
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A "//" key holds a comment in the file. The names in `skip` are passed over without an
        // error as well.
        bool skipped = it.key() == "//";
        for (auto s : skip) skipped = skipped || it.key() == s;
        if (skipped) continue;
        const FieldInfo* f = cls.find_field(it.key());
        if (!f) {
            ctx.error(path + "/" + it.key(), "unknown field '" + it.key() + "' of " + cls.name);
            ok = false;
            continue;
        }
        ok = read_value(*f->type, f->address(record), it.value(), ctx, path + "/" + it.key()) && ok;
    }
    return ok;
}

// The same record pointer goes to inherited fields without adjustment, which relies on a record's
// base starting at the record's own address. fields_to_json() converts per class instead.
json record_to_json(const ClassInfo& cls, const void* record) {
    json out = json::object();
    std::vector<const ClassInfo*> chain;
    // Inserting at the front puts the root base first. Derived fields are then written last and
    // replace a base field of the same name, matching what find_field() would return.
    for (const ClassInfo* c = &cls; c; c = c->base()) chain.insert(chain.begin(), c);
    for (const ClassInfo* c : chain)
        for (const auto& f : c->fields) out[f.name] = write_value(*f.type, f.address(const_cast<void*>(record)));
    return out;
}

json fields_to_json(const ClassInfo& cls, Object* obj) {
    json out = json::object();
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = &cls; c; c = c->base()) chain.insert(chain.begin(), c);
    for (const ClassInfo* c : chain) {
        // address() casts its void pointer straight to the class that declared the field, so the
        // object must first be converted to that class; with several bases the address can differ.
        void* base = c->from_object ? c->from_object(obj) : obj;
        if (!base) continue;
        for (const auto& f : c->fields) out[f.name] = write_value(*f.type, f.address(base));
    }
    return out;
}

// Walks a path one segment at a time, keeping the current address and type. For "Stats[1].ATK",
// the field Stats gives a list, [1] moves to its second element, and .ATK enters that record. The
// result points into the live object, so it must not outlive the object or a resize of a list
// along the way.
FieldCursor find_path(Object* obj, std::string_view path) {
    FieldCursor cur;
    if (!obj || !obj->class_info()) {
        cur.error = "no object";
        return cur;
    }
    const ClassInfo* cls = obj->class_info();
    void* here = nullptr;
    const TypeDesc* type = nullptr;
    std::string walked;
    // Starts from a fresh cursor, so its address is null and it tests false whatever had been
    // reached before the failure.
    auto fail = [&](std::string msg) {
        FieldCursor c;
        c.error = std::move(msg);
        return c;
    };
    // First segment is a field of the object's class.
    std::size_t i = 0;
    // Stops on '.' or '[' without consuming it; the main loop looks at that character to choose
    // the next step.
    auto read_name = [&]() {
        std::size_t start = i;
        while (i < path.size() && path[i] != '.' && path[i] != '[') ++i;
        return std::string(path.substr(start, i - start));
    };
    // Moves the position to a named field. `is_object` says that the pointer is an Object* and may
    // need converting to the class that owns the field; records and asset data are used as they
    // are.
    auto enter_field = [&](const ClassInfo* c, void* base_obj, bool is_object, const std::string& name) -> bool {
        const FieldInfo* f = c->find_field(name);
        const ClassInfo* owner = c->field_owner(name);
        if (!f) return false;
        void* base = base_obj;
        if (is_object && owner->from_object) base = owner->from_object(static_cast<Object*>(base_obj));
        here = f->address(base);
        type = f->type;
        return true;
    };
    std::string first = read_name();
    if (!enter_field(cls, obj, true, first)) return fail("no field '" + first + "' on " + cls->name);
    walked = first;
    while (i < path.size()) {
        if (path[i] == '[') {
            std::size_t close = path.find(']', i);
            if (close == std::string_view::npos) return fail("missing ']' in '" + std::string(path) + "'");
            int idx = std::atoi(std::string(path.substr(i + 1, close - i - 1)).c_str());
            i = close + 1;
            if (type->kind != Kind::List) return fail("'" + walked + "' is not a list");
            // The negative test comes first because the cast would turn -1 into a huge unsigned
            // index. An index equal to the size is refused too.
            if (idx < 0 || static_cast<std::size_t>(idx) >= type->list_size(here))
                return fail("index " + std::to_string(idx) + " out of range for '" + walked + "'");
            here = type->list_at(here, static_cast<std::size_t>(idx));
            type = type->element;
            walked += "[" + std::to_string(idx) + "]";
            continue;
        }
        if (path[i] != '.') return fail("bad path '" + std::string(path) + "'");
        ++i;
        std::string name = read_name();
        if (type->kind == Kind::Vec2 || type->kind == Kind::Vec3 || type->kind == Kind::Vec4) {
            int comp = name == "x" ? 0 : name == "y" ? 1 : name == "z" ? 2 : name == "w" ? 3 : -1;
            int n = type->kind == Kind::Vec2 ? 2 : type->kind == Kind::Vec3 ? 3 : 4;
            // Vec2 has n = 2, so "z", which is component 2, fails, while the same name works on a
            // Vec3.
            if (comp < 0 || comp >= n) return fail("no component '" + name + "' of '" + walked + "'");
            // Treats the vector as consecutive floats, so the result can be used like an ordinary
            // float field.
            here = static_cast<float*>(here) + comp;
            type = detail::float_desc();
        } else if (type->kind == Kind::Record) {
            const ClassInfo* rc = type->class_info();
            if (!rc || !enter_field(rc, here, false, name)) return fail("no field '" + name + "' in '" + walked + "'");
        } else if (type->kind == Kind::ObjectRef) {
            // Follows the reference into another object and uses that object's actual class, so
            // fields of a derived type can be reached through a reference to its base.
            Object* target = static_cast<Ref<Object>*>(here)->get();
            if (!target || !target->class_info()) return fail("'" + walked + "' is empty");
            if (!enter_field(target->class_info(), target, true, name))
                return fail("no field '" + name + "' on " + target->class_info()->name);
        } else if (type->kind == Kind::Asset && type->asset_target) {
            const void* target = type->asset_target(here);
            const ClassInfo* rc = type->class_info();
            if (!target || !rc) return fail("'" + walked + "' is empty");
            if (!enter_field(rc, const_cast<void*>(target), false, name))
                return fail("no field '" + name + "' in '" + walked + "'");
        } else {
            return fail("'" + walked + "' has no fields");
        }
        walked += "." + name;
    }
    cur.address = here;
    cur.type = type;
    return cur;
}

// Turns an operation name and JSON arguments into a callable, or an empty function after reporting
// an error, so callers must test the result before using it.
BoundCall bind_call(const ClassInfo& cls, std::string_view op, const json& args, const LoadContext& ctx,
                    const std::string& path) {
    auto ops = cls.find_ops(op);
    if (ops.empty()) {
        ctx.error(path, "no operation '" + std::string(op) + "' on " + cls.name);
        return {};
    }
    // With one candidate the real context is passed on, so the user sees exactly which argument
    // was wrong.
    if (ops.size() == 1) return ops[0]->bind(*ops[0], args, ctx, path);
    // Overloads: the first whose arguments read without an error.
    for (const OpInfo* o : ops) {
        LoadErrors scratch;
        LoadContext quiet = ctx;
        // Failed attempts write to a scratch list that is thrown away, since a mismatch on one
        // overload is no error if a later one fits. When none fits, a single message is reported
        // instead.
        quiet.errors = &scratch;
        if (auto call = o->bind(*o, args, quiet, path)) return call;
    }
    ctx.error(path, "no overload of '" + std::string(op) + "' on " + cls.name + " takes these arguments");
    return {};
}

} // namespace reflect
} // namespace lp
