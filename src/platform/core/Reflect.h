#pragma once
// The reflection registry. Every behaviour, platform component and data record
// registers its fields (so scene files set them and scripts read them) and its
// operations (so scene events, animation events and scripts call them) next to its
// class, with LP_BEHAVIOUR / LP_RECORD. Unknown fields and type mismatches in scene
// files are load errors, never silent defaults.
#include "platform/core/LoadErrors.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace lp {

using json = nlohmann::json;
class Entity;
class Behaviour;
class Scene;
struct ClassInfo;

// Where a value being read comes from: the file, the entity it belongs to, and the
// scene whose entities absolute paths ("/Canvas/HUD") name.
struct LoadContext {
    std::string file;
    LoadErrors* errors = nullptr;
    Entity* self = nullptr;
    const std::vector<Entity*>* roots = nullptr;

    void error(const std::string& path, std::string_view message) const;
    // "/A/B" from the scene roots, "." self, ".." parent, "A/B" below self.
    Entity* find_entity(std::string_view path) const;
};

enum class Kind { Int, Float, Bool, String, Enum, Vec2, Vec3, Vec4, Color, Quat, List, Record, EntityRef,
                  ObjectRef, Asset, Event, Custom };

struct TypeDesc {
    Kind kind = Kind::Custom;
    std::string name;
    bool (*read)(const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& path) = nullptr;
    json (*write)(const TypeDesc&, const void* src) = nullptr;

    std::vector<std::pair<std::string, int>> enum_values;  // enums

    const TypeDesc* element = nullptr;  // lists
    std::size_t (*list_size)(const void*) = nullptr;
    void (*list_resize)(void*, std::size_t) = nullptr;
    void* (*list_at)(void*, std::size_t) = nullptr;

    std::type_index cpp_type = typeid(void);  // records and behaviour references: resolved lazily
    const ClassInfo* class_info() const;

    std::string asset_kind;  // assets
    // Assets: the loaded object (data assets are records of class_info()).
    const void* (*asset_target)(const void* src) = nullptr;
};

// Reads `j` into a value of type `desc`; false (with errors in ctx) on a mismatch.
bool read_value(const TypeDesc& desc, void* dst, const json& j, const LoadContext& ctx, const std::string& path);
json write_value(const TypeDesc& desc, const void* src);

using BoundCall = std::function<void(Object* target)>;

struct OpInfo {
    std::string name;
    std::vector<const TypeDesc*> params;
    // Parses the arguments once (at load) into a call that can be made many times.
    BoundCall (*bind)(const OpInfo&, const json& args, const LoadContext& ctx, const std::string& path) = nullptr;
    // Calls with one runtime argument (or none); false when it does not fit.
    bool (*invoke_value)(const OpInfo&, Object* target, const Value& v) = nullptr;
    const void* method = nullptr;  // points at the stored member pointer
    const ClassInfo* owner = nullptr;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    void* (*address)(void* obj) = nullptr;
};

enum Hook : std::uint32_t {
    hook_update = 1u << 0,
    hook_late_update = 1u << 1,
    hook_fixed_update = 1u << 2,
    hook_start = 1u << 3,
    hook_pointer = 1u << 4,  // overrides a pointer hook: the UI delivers presses to it
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index pointer_type = typeid(void);  // typeid(T*): found even where T is only declared
    std::type_index base_type = typeid(void);
    bool is_behaviour = false;
    std::uint32_t hooks = 0;
    Behaviour* (*create)() = nullptr;      // behaviours only
    void* (*from_object)(Object*) = nullptr;  // checked cast: nullptr when the object is not of this class
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const ClassInfo* base() const;
    bool is_a(const ClassInfo* other) const;
    const FieldInfo* find_field(std::string_view n) const;     // own or inherited
    std::vector<const OpInfo*> find_ops(std::string_view n) const;  // own and inherited overloads
    // The field's owner class for address(): obj must be converted by that class.
    const ClassInfo* field_owner(std::string_view n) const;
};

namespace reflect {

// Runs every registration queued at static initialisation. Called once at start-up
// (and safe to call again).
void init();
void queue(void (*fn)());
ClassInfo& add_class(ClassInfo info);
const ClassInfo* find_class(std::string_view name);
const ClassInfo* find_class(std::type_index type);
std::vector<const ClassInfo*> all_classes();

// All fields of an object (behaviour or record), own and inherited, as JSON.
json fields_to_json(const ClassInfo& cls, Object* obj);
json record_to_json(const ClassInfo& cls, const void* record);
bool read_record(const ClassInfo& cls, void* record, const json& j, const LoadContext& ctx, const std::string& path,
                 std::initializer_list<std::string_view> skip = {});

// A place inside an object found by a script path such as "Stats[1].ATK" or
// "Target.position.x": the address and its type. Goes through records, lists,
// vectors, references and data assets.
struct FieldCursor {
    void* address = nullptr;
    const TypeDesc* type = nullptr;
    std::string error;
    explicit operator bool() const { return address != nullptr; }
};
FieldCursor find_path(Object* obj, std::string_view path);

// Binds "Type.op" with JSON arguments against an object's class, trying overloads.
BoundCall bind_call(const ClassInfo& cls, std::string_view op, const json& args, const LoadContext& ctx,
                    const std::string& path);

} // namespace reflect

// ---- type descriptions for C++ types --------------------------------------------

template <class T> const TypeDesc* desc_of();

namespace detail {
const TypeDesc* int_desc();
const TypeDesc* float_desc();
const TypeDesc* bool_desc();
const TypeDesc* string_desc();
const TypeDesc* vec2_desc();
const TypeDesc* vec3_desc();
const TypeDesc* vec4_desc();
const TypeDesc* color_desc();
const TypeDesc* quat_desc();
const TypeDesc* entity_ref_desc();
TypeDesc make_enum(std::string name, std::vector<std::pair<std::string, int>> values);
TypeDesc make_record(std::string name, std::type_index t);
TypeDesc make_object_ref(std::type_index t);
bool read_enum(const TypeDesc&, void* dst, const json& j, const LoadContext& ctx, const std::string& path, int size);

template <class T> struct is_vector : std::false_type {};
template <class T, class A> struct is_vector<std::vector<T, A>> : std::true_type {
    using element = T;
};
template <class T> struct is_ref : std::false_type {};
template <class T> struct is_ref<Ref<T>> : std::true_type {
    using target = T;
};

template <class V> TypeDesc make_list() {
    using E = typename V::value_type;
    TypeDesc d;
    d.kind = Kind::List;
    d.element = desc_of<E>();
    d.name = "list<" + d.element->name + ">";
    d.list_size = [](const void* p) { return static_cast<const V*>(p)->size(); };
    d.list_resize = [](void* p, std::size_t n) { static_cast<V*>(p)->resize(n); };
    d.list_at = [](void* p, std::size_t i) -> void* {
        if constexpr (std::is_same_v<E, bool>) {
            return nullptr;  // std::vector<bool> has no addressable elements: use a list of int
        } else {
            return &(*static_cast<V*>(p))[i];
        }
    };
    return d;
}

// Enums register their names with LP_ENUM; this finds them.
template <class E> struct EnumNames;

} // namespace detail

template <class T> const TypeDesc* desc_of() {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, std::int32_t>) return detail::int_desc();
    else if constexpr (std::is_same_v<D, float>) return detail::float_desc();
    else if constexpr (std::is_same_v<D, bool>) return detail::bool_desc();
    else if constexpr (std::is_same_v<D, std::string>) return detail::string_desc();
    else if constexpr (std::is_same_v<D, Vec2>) return detail::vec2_desc();
    else if constexpr (std::is_same_v<D, Vec3>) return detail::vec3_desc();
    else if constexpr (std::is_same_v<D, Vec4>) return detail::vec4_desc();
    else if constexpr (std::is_same_v<D, Color>) return detail::color_desc();
    else if constexpr (std::is_same_v<D, Quat>) return detail::quat_desc();
    else if constexpr (std::is_same_v<D, Ref<Entity>>) return detail::entity_ref_desc();
    else if constexpr (detail::is_ref<D>::value) {
        // typeid of the pointer: references may name classes that are only declared here.
        static const TypeDesc d = detail::make_object_ref(typeid(typename detail::is_ref<D>::target*));
        return &d;
    } else if constexpr (detail::is_vector<D>::value) {
        static const TypeDesc d = detail::make_list<D>();
        return &d;
    } else if constexpr (std::is_enum_v<D>) {
        static const TypeDesc d = detail::make_enum(detail::EnumNames<D>::name(), detail::EnumNames<D>::values());
        return &d;
    } else if constexpr (requires { D::lp_type_desc(); }) {
        return D::lp_type_desc();  // custom kinds (scene events, assets, curves) describe themselves
    } else {
        static const TypeDesc d = detail::make_record(typeid(D).name(), typeid(D));
        return &d;
    }
}

// ---- class builders used by the registration macros ------------------------------

template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <auto MP> ClassBuilder& field(std::string name) {
        using M = std::remove_reference_t<decltype(std::declval<T&>().*MP)>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = desc_of<M>();
        f.address = [](void* obj) -> void* { return &(static_cast<T*>(obj)->*MP); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <auto MP> ClassBuilder& op(std::string name);

private:
    ClassInfo& info_;
};

struct Registrar {
    explicit Registrar(void (*fn)()) { reflect::queue(fn); }
};

std::string display_name(std::string_view cpp_name);

} // namespace lp

#include "platform/core/ReflectOps.h"

#define LP_CONCAT_(a, b) a##b
#define LP_CONCAT(a, b) LP_CONCAT_(a, b)

// LP_BEHAVIOUR(Type, Base) { c.field<&Type::x>("x"); c.op<&Type::f>("f"); }
#define LP_BEHAVIOUR(T, B)                                                                                    \
    static void LP_CONCAT(lp_describe_, __LINE__)(::lp::ClassBuilder<T> & c);                                 \
    static const ::lp::Registrar LP_CONCAT(lp_registrar_, __LINE__){[] {                                      \
        ::lp::ClassBuilder<T> b(::lp::detail::add_behaviour_class<T, B>(::lp::display_name(#T)));             \
        LP_CONCAT(lp_describe_, __LINE__)(b);                                                                 \
    }};                                                                                                       \
    static void LP_CONCAT(lp_describe_, __LINE__)([[maybe_unused]] ::lp::ClassBuilder<T> & c)

// LP_RECORD(Type) { c.field<&Type::x>("x"); }  — plain data records nested in fields.
#define LP_RECORD(T)                                                                                          \
    static void LP_CONCAT(lp_describe_, __LINE__)(::lp::ClassBuilder<T> & c);                                 \
    static const ::lp::Registrar LP_CONCAT(lp_registrar_, __LINE__){[] {                                      \
        ::lp::ClassBuilder<T> b(::lp::detail::add_record_class<T>(::lp::display_name(#T)));                   \
        LP_CONCAT(lp_describe_, __LINE__)(b);                                                                 \
    }};                                                                                                       \
    static void LP_CONCAT(lp_describe_, __LINE__)([[maybe_unused]] ::lp::ClassBuilder<T> & c)

// LP_ENUM(Type, "First", "Second", ...) at global scope: names for values 0, 1, 2...
#define LP_ENUM(E, ...)                                                                                       \
    template <> struct lp::detail::EnumNames<E> {                                                             \
        static std::string name() { return ::lp::display_name(#E); }                                          \
        static std::vector<std::pair<std::string, int>> values() {                                            \
            std::vector<std::pair<std::string, int>> v;                                                       \
            int i = 0;                                                                                        \
            for (const char* n : {__VA_ARGS__}) v.emplace_back(n, i++);                                       \
            return v;                                                                                         \
        }                                                                                                     \
    }
