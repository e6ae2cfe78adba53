#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace hk {

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), owningScene(&scene) {}

GameObject::~GameObject()
{
    if (alive) *alive = false;
}

const std::shared_ptr<bool>& GameObject::LifeToken() const
{
    if (!alive) alive = std::make_shared<bool>(!destroyed);
    return alive;
}

void GameObject::MarkDestroyed()
{
    destroyed = true;
    if (alive) *alive = false;
}

bool GameObject::activeInHierarchy() const
{
    for (const Transform* t = &transform; t; t = t->Parent()) {
        if (!t->gameObject.activeFlag) return false;
    }
    return !destroyed;
}

void GameObject::SetActive(bool active)
{
    if (activeFlag == active || destroyed) return;
    StructureChanged();
    bool wasActive = activeInHierarchy();
    activeFlag = active;
    PropagateActive(wasActive);
}

void GameObject::PropagateActive(bool wasActive)
{
    bool nowActive = activeInHierarchy();
    if (wasActive == nowActive || !owningScene->IsLoaded() || !World::Exists()) return;
    World& world = World::Get();
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.IsDestroyed()) continue;
        if (nowActive) {
            world.Activate(c);
        } else {
            world.Deactivate(c);
        }
    }
    std::vector<Transform*> kids = transform.Children();
    for (Transform* child : kids) {
        GameObject& o = child->gameObject;
        if (o.activeFlag) o.PropagateActive(wasActive);
    }
}

void GameObject::SetLayer(int newLayer)
{
    if (layer == newLayer) return;
    layer = newLayer;
    if (World::Exists()) World::Get().NotifyLayerChanged(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, std::string typeName)
{
    Component* c = component.get();
    c->owner = this;
    c->typeName = std::move(typeName);
    componentTypes.push_back(&typeid(*c));
    components.push_back(std::move(component));
    StructureChanged();
    if (!destroyed && owningScene->IsLoaded() && activeInHierarchy() && World::Exists()) World::Get().Activate(*c);
    return c;
}

void GameObject::RemoveComponent(const Component* c)
{
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() != c) continue;
        components.erase(components.begin() + std::ptrdiff_t(i));
        componentTypes.erase(componentTypes.begin() + std::ptrdiff_t(i));
        return;
    }
}

GameObject* GameObject::FindChild(std::string_view path)
{
    if (path.empty() || path == ".") return this;
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (head == "..") {
        Transform* p = transform.Parent();
        return p ? p->gameObject.FindChild(rest) : nullptr;
    }
    for (Transform* child : transform.Children()) {
        GameObject& o = child->gameObject;
        if (!o.destroyed && o.name == head) {
            if (rest.empty()) return &o;
            if (GameObject* found = o.FindChild(rest)) return found;
        }
    }
    return nullptr;
}

} // namespace hk
