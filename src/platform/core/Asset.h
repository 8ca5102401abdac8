#pragma once
// References to shared assets in fields and operation arguments. A module makes a
// type usable as an asset by specialising AssetTraits<T> with its kind name and a
// loader; every asset is read once and shared. Data assets (tables shared by many
// entities: damage tables, upgrade tables) are plain registered records read from
// assets/data/<name>.json.
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"

#include <map>
#include <memory>
#include <string>

namespace lp {

namespace detail {
bool read_data_record(std::type_index type, void* record, const std::string& name, LoadErrors& errors);
}

// Without a specialisation an asset is a data table: a registered record read from
// assets/data/NAME.json. Modules specialise this for their own kinds (clips, sprites).
template <class T> struct AssetTraits {
    static const char* kind() { return "data"; }
    static std::shared_ptr<const T> load(const std::string& name, LoadErrors& errors) {
        auto t = std::make_shared<T>();
        if (!detail::read_data_record(typeid(T), t.get(), name, errors)) return nullptr;
        return t;
    }
};

template <class T> class Asset {
public:
    Asset() = default;
    Asset(std::string name, std::shared_ptr<const T> p) : name_(std::move(name)), ptr_(std::move(p)) {}
    const T* get() const { return ptr_.get(); }
    const T* operator->() const { return ptr_.get(); }
    const T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    const std::string& name() const { return name_; }
    const std::shared_ptr<const T>& shared() const { return ptr_; }

    // Looks an asset up by name (loaded once); empty with a log line when missing.
    static Asset find(const std::string& name);
    static const TypeDesc* lp_type_desc();

private:
    std::string name_;
    std::shared_ptr<const T> ptr_;
};

namespace detail {
template <class T> std::map<std::string, std::shared_ptr<const T>>& asset_cache() {
    static std::map<std::string, std::shared_ptr<const T>> c;
    return c;
}
template <class T> std::shared_ptr<const T> load_asset(const std::string& name, LoadErrors& errors) {
    auto& c = asset_cache<T>();
    if (auto it = c.find(name); it != c.end()) return it->second;
    auto p = AssetTraits<T>::load(name, errors);
    if (p) c[name] = p;
    return p;
}
void log_errors(const LoadErrors& errors);
} // namespace detail

template <class T> Asset<T> Asset<T>::find(const std::string& name) {
    LoadErrors errors;
    auto p = detail::load_asset<T>(name, errors);
    detail::log_errors(errors);
    return Asset(name, std::move(p));
}

template <class T> const TypeDesc* Asset<T>::lp_type_desc() {
    static const TypeDesc d = [] {
        TypeDesc t;
        t.kind = Kind::Asset;
        t.asset_kind = AssetTraits<T>::kind();
        t.name = t.asset_kind;
        t.cpp_type = typeid(T);
        t.read = [](const TypeDesc& desc, void* dst, const json& j, const LoadContext& ctx, const std::string& p) {
            auto* a = static_cast<Asset*>(dst);
            if (j.is_null()) {
                *a = Asset();
                return true;
            }
            if (!j.is_string()) {
                ctx.error(p, "expected the name of a " + desc.asset_kind + " asset");
                return false;
            }
            LoadErrors errors;
            auto ptr = detail::load_asset<T>(j.get<std::string>(), errors);
            if (!ptr) {
                if (ctx.errors) ctx.errors->append(errors);
                ctx.error(p, "no " + desc.asset_kind + " asset named '" + j.get<std::string>() + "'");
                return false;
            }
            *a = Asset(j.get<std::string>(), std::move(ptr));
            return true;
        };
        t.write = [](const TypeDesc&, const void* src) -> json {
            auto* a = static_cast<const Asset*>(src);
            return *a ? json(a->name()) : json(nullptr);
        };
        t.asset_target = [](const void* src) -> const void* { return static_cast<const Asset*>(src)->get(); };
        return t;
    }();
    return &d;
}

// Something that can be copied into the scene: a template file under
// assets/templates/ (by name) or an entity of the scene (a path starting with '/'
// or '.').
class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::shared_ptr<const TemplateSource> s, std::string name = {})
        : source_(std::move(s)), name_(std::move(name)) {}
    static Prefab named(const std::string& template_name);

    explicit operator bool() const { return source_ != nullptr; }
    const std::string& name() const { return name_; }
    const std::shared_ptr<const TemplateSource>& source() const { return source_; }

    Entity* spawn(const Vec3& position, const Quat& rotation, Entity* parent = nullptr, bool keep_world = true) const;
    Entity* spawn(Entity* parent = nullptr) const;

    static const TypeDesc* lp_type_desc();

private:
    std::shared_ptr<const TemplateSource> source_;
    std::string name_;
};

} // namespace lp
