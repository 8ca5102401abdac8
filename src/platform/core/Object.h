#pragma once
// Base of everything a handle can point at (entities and behaviours). Each object
// owns a slot in one process-wide table; a handle remembers the slot and its
// generation, so it reads as empty once the object is gone, even from a static that
// outlives the scene.
#include <cstdint>
#include <vector>

namespace lp {

struct ClassInfo;

struct HandleId {
    std::uint32_t index = 0;  // 0 = none
    std::uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId handle() const { return handle_; }
    // Stable number for ordering and for keying tweens and physics owners.
    std::uint64_t object_id() const { return (std::uint64_t(handle_.generation) << 32) | handle_.index; }
    virtual const ClassInfo* class_info() const { return nullptr; }

    static Object* resolve(HandleId id);

private:
    HandleId handle_;
};

// Weak, generation-checked reference. Empty after the target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) id_ = static_cast<const Object*>(p)->handle();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return id_.index ? static_cast<T*>(Object::resolve(id_)) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    HandleId id() const { return id_; }

private:
    HandleId id_;
};

} // namespace lp
