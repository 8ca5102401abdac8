/*
 * Turns a member function pointer, passed as a template argument, into two plain functions that
 * fit an OpInfo. op stores their addresses with the parameter descriptions; bind_impl later yields
 * a closure holding parsed arguments, while invoke_value_impl converts a Value at the moment of
 * the call. Both find the receiver by dynamic_cast and discard the member's result.
 */
#pragma once
// Template machinery behind ClassBuilder::op: binds scene-file arguments to a member
// function once, at load, and calls it with a runtime value when an event carries one.
#include <tuple>
#include <utility>

namespace lp::detail {

template <class M> struct method_traits;
// Arguments are stored decayed, so a `const std::string&` parameter becomes a std::string the
// tuple can own and default-construct.
template <class C, class R, class... A> struct method_traits<R (C::*)(A...)> {
    using args = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class C, class R, class... A> struct method_traits<R (C::*)(A...) const> {
    using args = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};

template <class Tuple, std::size_t... I> std::vector<const TypeDesc*> param_descs(std::index_sequence<I...>) {
    return {desc_of<std::tuple_element_t<I, Tuple>>()...};
}

// One argument from JSON: `args` is an array, or a bare value for a one-argument call.
inline const json* arg_at(const json& args, std::size_t i, std::size_t arity) {
    // An array is always taken as the argument list, even for a one-argument call; null means no
    // argument.
    if (args.is_array()) return i < args.size() ? &args[i] : nullptr;
    if (arity == 1 && !args.is_null()) return &args;
    return nullptr;
}

template <class T, auto MP> BoundCall bind_impl(const OpInfo& op, const json& args, const LoadContext& ctx,
                                                const std::string& path) {
    using Tr = method_traits<decltype(MP)>;
    using Args = typename Tr::args;
    constexpr std::size_t n = Tr::arity;
    // Counts as arg_at reads: [1, 2] gives 2, a bare 5 gives 1, null gives 0. Once this equals n,
    // arg_at cannot return null, which the dereference below relies on.
    std::size_t given = args.is_array() ? args.size() : (args.is_null() ? 0 : 1);
    if (given != n) {
        ctx.error(path, op.name + " takes " + std::to_string(n) + " argument(s), " + std::to_string(given) +
                            " given");
        return {};
    }
    Args values{};
    bool ok = true;
    // read_value stands left of && so it still runs after an earlier failure, and one load reports
    // the errors of every argument.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((ok = read_value(*desc_of<std::tuple_element_t<I, Args>>(), &std::get<I>(values), *arg_at(args, I, n),
                          ctx, path + "/args/" + std::to_string(I)) &&
               ok),
         ...);
    }(std::make_index_sequence<n>{});
    if (!ok) return {};
    // The closure owns its copy of the values and passes them as const, so repeated calls see the
    // same arguments.
    return [values](Object* o) {
        T* t = dynamic_cast<T*>(o);
        if (!t) return;
        std::apply([t](const auto&... a) { (void)(t->*MP)(a...); }, values);
    };
}

template <class P> bool value_to(const Value& v, P& out) {
    if constexpr (std::is_same_v<P, float>) {
        // An integer widens to float (3 becomes 3.0f), but a float is refused for an integer
        // parameter.
        if (auto* f = std::get_if<float>(&v)) { out = *f; return true; }
        if (auto* i = std::get_if<std::int32_t>(&v)) { out = static_cast<float>(*i); return true; }
        return false;
    } else if constexpr (std::is_same_v<P, std::int32_t> || std::is_same_v<P, bool> ||
                         std::is_same_v<P, std::string> || std::is_same_v<P, Vec3>) {
        if (auto* p = std::get_if<P>(&v)) { out = *p; return true; }
        return false;
    } else {
        return false;
    }
}

template <class T, auto MP> bool invoke_value_impl(const OpInfo&, Object* o, const Value& v) {
    using Tr = method_traits<decltype(MP)>;
    T* t = dynamic_cast<T*>(o);
    if (!t) return false;
    // Without parameters the value is ignored and the call counts as successful.
    if constexpr (Tr::arity == 0) {
        (void)(t->*MP)();
        return true;
    } else if constexpr (Tr::arity == 1) {
        std::tuple_element_t<0, typename Tr::args> a{};
        if (!value_to(v, a)) return false;
        (void)(t->*MP)(a);
        return true;
    } else {
        return false;
    }
}

template <class T> ClassInfo& add_record_class(std::string name) {
    ClassInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.pointer_type = typeid(T*);
    return reflect::add_class(std::move(info));
}

} // namespace lp::detail

namespace lp {

template <class T> template <auto MP> ClassBuilder<T>& ClassBuilder<T>::op(std::string name) {
    using Tr = detail::method_traits<decltype(MP)>;
    OpInfo o;
    o.name = std::move(name);
    o.params = detail::param_descs<typename Tr::args>(std::make_index_sequence<Tr::arity>{});
    o.bind = &detail::bind_impl<T, MP>;
    o.invoke_value = &detail::invoke_value_impl<T, MP>;
    // The operation keeps the address of info_, so that ClassInfo must stay in place while its
    // operations are used.
    o.owner = &info_;
    info_.ops.push_back(std::move(o));
    return *this;
}

} // namespace lp
