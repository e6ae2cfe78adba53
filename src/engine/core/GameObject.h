// GameObject: a named node of a scene with a transform, a tag, a layer and components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hk {

class Scene;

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
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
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
