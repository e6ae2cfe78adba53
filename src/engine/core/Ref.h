// Ref<T>: a reference to a GameObject or a component that reads as null once its target is gone.
//
//   Ref<Rigidbody2D> body;               // in place of Rigidbody2D* body = nullptr;
//   body = GetComponent<Rigidbody2D>();  // from a raw pointer
//   if (body) body->AddForce(f);         // null once the body was destroyed: never dangles
//   Rigidbody2D* raw = body.get();       // or `body` where a pointer is wanted
//
// A raw pointer held by one component into another object dangles as soon as something else
// destroys that object (a destroy area swallowing it, a level restart, a script); a Ref holds the
// target's life token as well, which turns false when the target is destroyed, so the same
// pointer reads as null instead. Scene fields of type Ref<GameObject>, Ref<SomeComponent> and
// std::vector<Ref<...>> bind from scene paths exactly as raw pointers do.
//
// Only keep a raw T* across frames for something of the component's own object; anything else is
// a Ref.
#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace hk {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : ptr(other.ptr), alive(other.alive)
    {}

    Ref& operator=(T* other)
    {
        Reset(other);
        return *this;
    }
    Ref& operator=(std::nullptr_t)
    {
        Reset(nullptr);
        return *this;
    }

    // The target, or nullptr when none was set or it has been destroyed since.
    T* get() const { return alive && *alive ? ptr : nullptr; }
    // Like a raw pointer, so check first: a destroyed target reads as null.
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }

    // True when a target was set and has been destroyed since (a null Ref never was).
    bool Lost() const { return ptr && !get(); }

private:
    template <class U>
    friend class Ref;

    void Reset(T* other)
    {
        // Checked here rather than on the class, so that a header can hold a Ref to a type it
        // only declares.
        static_assert(std::is_same_v<std::remove_const_t<T>, GameObject> || std::is_base_of_v<Component, T>,
                      "Ref refers to a GameObject or a component");
        ptr = other;
        if (other) {
            alive = other->LifeToken();
        } else {
            alive.reset();
        }
    }

    T* ptr = nullptr;
    std::shared_ptr<const bool> alive;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

} // namespace hk
