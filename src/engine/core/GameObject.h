// GameObject: a named node of a scene with a transform, a tag, a layer and components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace hk {

class Scene;

// dynamic_cast walks the class tree and compares type names with strcmp at every step, and the
// interface asks the same few questions of the same few dozen classes every frame (is this a
// CanvasGroup, a View?), so each answer is kept per most-derived class, in a small open-addressed
// table keyed by the object's type_info (a pointer read). A class seen through two type_info
// copies only takes two entries.
namespace detail {
struct CastAnswers {
    struct Entry {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    std::vector<Entry> table = std::vector<Entry>(32);
    size_t used = 0;

    static size_t Slot(const std::type_info* type, size_t mask) { return (reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 40 & mask; }
    // The entry for `type`, or the empty one where it belongs.
    Entry& Find(const std::type_info* type)
    {
        const size_t mask = table.size() - 1;
        for (size_t i = Slot(type, mask);; i = (i + 1) & mask)
            if (table[i].type == type || !table[i].type) return table[i];
    }
    void Add(const std::type_info* type, bool is)
    {
        if ((used + 1) * 2 > table.size()) {
            std::vector<Entry> old(table.size() * 2);
            old.swap(table);
            for (const Entry& e : old)
                if (e.type) Find(e.type) = e;
        }
        Find(type) = {type, is};
        ++used;
    }
};
} // namespace detail

// `type` is typeid(*c), which GameObject keeps beside each component, so that asking about a
// component touches only the table and not the component.
template <class T>
T* ComponentAs(Component* c, const std::type_info* type)
{
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        thread_local detail::CastAnswers answers;
        const detail::CastAnswers::Entry& known = answers.Find(type);
        if (known.type) {
            if (!known.is) return nullptr;
            // A component class derives from Component once and not virtually, so the cast is exact.
            if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
            else return dynamic_cast<T*>(c);
        }
        T* t = dynamic_cast<T*>(c);
        answers.Add(type, t != nullptr);
        return t;
    }
}
template <class T>
T* ComponentAs(Component* c)
{
    return ComponentAs<T>(c, &typeid(*c));
}

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    Scene& scene() const { return *owningScene; }

    int Layer() const { return layer; }
    // Moving to another layer changes what the object collides with at once (physics listens).
    void SetLayer(int newLayer);

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const;
    // Switches the object and its children on or off, calling OnEnable / OnDisable as Unity does.
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed; }
    // Turns false when the object is destroyed; held by Ref<GameObject> (engine/core/Ref.h).
    const std::shared_ptr<bool>& LifeToken() const;
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component; if the object is active it is awoken and enabled at once.
    Component* AddComponent(std::unique_ptr<Component> component, std::string typeName = {});
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Changes whenever a component is added, destroyed or stops listening, or an object is
    // switched on or off, destroyed or re-parented: what caches of who hears what compare.
    static uint32_t StructureStamp() { return structureStamp; }
    static void StructureChanged() { ++structureStamp; }

    template <class T>
    T* GetComponent() const
    {
        for (size_t i = 0; i < components.size(); ++i) {
            if (auto* t = ComponentAs<T>(components[i].get(), componentTypes[i]); t && !components[i]->IsDestroyed()) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (size_t i = 0; i < components.size(); ++i) {
            if (auto* t = ComponentAs<T>(components[i].get(), componentTypes[i]); t && !components[i]->IsDestroyed()) out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform.Children()) {
            if (T* t = child->gameObject.GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (Transform* child : transform.Children()) child->gameObject.GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = &transform; t; t = t->Parent()) {
            if (T* c = t->gameObject.GetComponent<T>()) return c;
        }
        return nullptr;
    }

    // A descendant by relative path ("Body/Eyes"); "" or "." is this object.
    GameObject* FindChild(std::string_view path);

private:
    friend class World;
    friend class Scene;
    void PropagateActive(bool wasActive);

    Scene* owningScene;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<const std::type_info*> componentTypes; // typeid of each of the components, in step with them
    void RemoveComponent(const Component* c);
    void MarkDestroyed();
    mutable std::shared_ptr<bool> alive;
    int layer = 0;
    static inline uint32_t structureStamp = 1;
    bool activeFlag = true;
    bool destroyed = false;
};

template <class T>
T* Component::GetComponent() const
{
    return owner->GetComponent<T>();
}

} // namespace hk
