/*
 * Components are matched by dynamic_cast, so asking for a base class also finds derived ones, and
 * those marked destroyed_ are skipped. The two searches on a single entity do the matching; the
 * child and parent searches call them for each entity they reach through children_ or parent_.
 */
#pragma once
// Template bodies of the component searches on Entity.
#include "platform/core/Behaviour.h"

namespace lp {

template <class T> T* Entity::get() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T> std::vector<T*> Entity::get_all() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
}

template <class T> T* Entity::get_in_children(bool include_inactive) const {
    // An inactive attached entity hides its whole subtree. One that is not attached is searched
    // even though its flag is false.
    if (!include_inactive && !active_in_hierarchy_ && attached_) return nullptr;
    if (T* t = get<T>()) return t;
    for (Entity* c : children_)
        if (T* t = c->get_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> Entity::get_all_in_children(bool include_inactive) const {
    std::vector<T*> out;
    // The lambda receives itself as an argument because it cannot name itself to recurse.
    auto visit = [&](auto& self, const Entity* e) -> void {
        if (!include_inactive && !e->active_in_hierarchy_ && e->attached_) return;
        for (T* t : e->get_all<T>()) out.push_back(t);
        for (const Entity* c : e->children_) self(self, c);
    };
    visit(visit, this);
    return out;
}

template <class T> T* Entity::get_in_parents() const {
    for (const Entity* e = this; e; e = e->parent_)
        if (T* t = e->get<T>()) return t;
    return nullptr;
}

template <class T> T* Entity::add() {
    auto b = std::make_unique<T>();
    // The class is set while this function still owns the component, before the other overload
    // takes it.
    if (auto* cls = reflect::find_class(typeid(T))) b->set_class(cls);
    return static_cast<T*>(add(std::move(b)));
}

} // namespace lp
