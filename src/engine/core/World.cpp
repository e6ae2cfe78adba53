#include "engine/core/World.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <algorithm>

namespace hk {

namespace {
World* current = nullptr;
constexpr double StepEpsilon = 1e-9; // keeps 0.02 s of accumulated frames from missing a step by rounding
} // namespace

World::World() { current = this; }

World::~World()
{
    Clear();
    if (current == this) current = nullptr;
}

World& World::Get() { return *current; }
bool World::Exists() { return current != nullptr; }

Scene* World::GetSceneAt(int index) const
{
    return index >= 0 && index < SceneCount() ? scenes[static_cast<size_t>(index)].get() : nullptr;
}

Scene* World::GetSceneByName(const std::string& name) const
{
    for (const auto& s : scenes) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

SceneOperationPtr World::LoadSceneAsync(const std::string& name)
{
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = name;
    pendingOperations.push_back({op, OperationKind::Load, -1});
    return op;
}

SceneOperationPtr World::UnloadSceneAsync(int index)
{
    auto op = std::make_shared<SceneOperation>();
    if (Scene* s = GetSceneAt(index)) op->sceneName = s->name;
    pendingOperations.push_back({op, OperationKind::Unload, index});
    return op;
}

SceneOperationPtr World::ReleaseUnusedAssetsAsync()
{
    auto op = std::make_shared<SceneOperation>();
    pendingOperations.push_back({op, OperationKind::ReleaseAssets, -1});
    return op;
}

bool World::BuildScene(Scene& scene, std::string& error)
{
    if (!sceneBuilder) {
        error = "no scene builder installed";
        return false;
    }
    return sceneBuilder(scene, error);
}

Scene* World::LoadSceneNow(const std::string& name, std::string* error)
{
    auto scene = std::make_unique<Scene>(name);
    std::string err;
    if (!BuildScene(*scene, err)) {
        Log::Error("Scene " + name + " failed to load: " + err);
        if (error) *error = err;
        return nullptr;
    }
    Scene* s = scene.get();
    scenes.push_back(std::move(scene));
    ActivateScene(*s);
    Trace::Write("scene", {{"op", "loaded"}, {"name", name}});
    return s;
}

Scene& World::CreateScene(const std::string& name)
{
    scenes.push_back(std::make_unique<Scene>(name));
    Scene& s = *scenes.back();
    s.loaded = true;
    return s;
}

void World::ActivateScene(Scene& scene)
{
    scene.loaded = true;
    // Index loop: Awake may create objects in this very scene.
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        GameObject& o = *scene.objects[i];
        if (!o.activeInHierarchy()) continue;
        for (size_t k = 0; k < o.components.size(); ++k) Activate(*o.components[k]);
    }
}

void World::RunSceneOperations()
{
    if (pendingOperations.empty()) return;
    std::vector<PendingOperation> ops;
    ops.swap(pendingOperations);
    for (PendingOperation& p : ops) {
        if (p.kind == OperationKind::Load) {
            std::string error;
            if (!LoadSceneNow(p.op->sceneName, &error)) p.op->error = error;
        } else if (p.kind == OperationKind::ReleaseAssets) {
            Assets::ReleaseUnused();
        } else {
            Scene* scene = GetSceneAt(p.index);
            if (!scene) {
                p.op->error = "no loaded scene at index " + std::to_string(p.index);
                Log::Error("Scene unload failed: " + p.op->error);
            } else {
                std::string name = scene->name;
                for (GameObject* root : scene->Roots()) DestroyNow(*root);
                std::erase_if(scenes, [scene](const auto& s) { return s.get() == scene; });
                Trace::Write("scene", {{"op", "unloaded"}, {"name", name}});
            }
        }
        p.op->isDone = true;
        if (p.op->completed) p.op->completed();
    }
}

void World::Activate(Component& c)
{
    if (c.destroyed || !c.owner->activeInHierarchy()) return;
    if (!c.awoken) {
        c.awoken = true;
        live.push_back(&c);
        for (auto& list : callers) list.push_back(&c);
        c.Awake();
        if (c.destroyed || !c.owner->activeInHierarchy()) return;
    }
    if (c.enabledSelf && !c.isEnabledNow) {
        c.isEnabledNow = true;
        if (!c.started) startQueue.push_back(&c);
        c.OnEnable();
    }
}

void World::Deactivate(Component& c)
{
    if (!c.isEnabledNow) return;
    c.isEnabledNow = false;
    c.OnDisable();
}

void World::NotifyLayerChanged(GameObject& o)
{
    for (EngineSystem* s : systems) s->LayerChanged(o);
}

void World::RunStarts()
{
    // Index loop: Start may enable further components.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i];
        if (!c || c->started || c->destroyed || !c->isEnabledNow) continue;
        c->started = true;
        c->Start();
    }
    startQueue.clear();
}

void World::Destroy(GameObject* object)
{
    if (!object || object->destroyed || !current) return;
    // Inert from now on: no more callbacks, not found by lookups.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components) current->Deactivate(*c);
        for (Transform* child : o->transform.Children()) stack.push_back(&child->gameObject);
    }
    object->MarkDestroyed();
    GameObject::StructureChanged();
    current->destroyObjects.push_back(object);
}

void World::Destroy(Component* component)
{
    if (!component || component->destroyed || !current) return;
    current->Deactivate(*component);
    component->destroyed = true;
    GameObject::StructureChanged();
    if (component->alive) *component->alive = false;
    current->destroyComponents.push_back(component);
}

void World::DestroyComponentNow(Component& c)
{
    for (EngineSystem* s : systems) s->ComponentDestroyed(c);
    if (c.isEnabledNow) {
        c.isEnabledNow = false;
        c.OnDisable();
    }
    c.destroyed = true;
    GameObject::StructureChanged();
    if (c.awoken) c.OnDestroy();
    if (c.alive) *c.alive = false;
    if (c.awoken) {
        auto it = std::find(live.begin(), live.end(), &c);
        if (it != live.end()) {
            *it = nullptr;
            liveDirty = true;
        }
        for (auto& list : callers) {
            auto at = std::find(list.begin(), list.end(), &c);
            if (at != list.end()) *at = nullptr;
        }
        callersDirty = true;
    }
    std::replace(startQueue.begin(), startQueue.end(), &c, static_cast<Component*>(nullptr));
}

void World::DestroyNow(GameObject& object)
{
    std::vector<Transform*> kids = object.transform.Children();
    for (Transform* child : kids) DestroyNow(child->gameObject);
    object.MarkDestroyed();
    for (auto& c : object.components) DestroyComponentNow(*c);
    object.transform.SetParent(nullptr, false);
    Scene& scene = *object.owningScene;
    std::erase_if(scene.objects, [&object](const auto& o) { return o.get() == &object; });
}

void World::FlushDestroyed()
{
    // Destruction callbacks may destroy more: repeat until nothing is left.
    while (!destroyComponents.empty() || !destroyObjects.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents);
        for (Component* c : comps) {
            GameObject& o = *c->owner;
            // Its object may already be gone with it.
            bool owned = std::any_of(o.components.begin(), o.components.end(),
                                     [c](const auto& p) { return p.get() == c; });
            if (!owned || o.destroyed) continue;
            DestroyComponentNow(*c);
            o.RemoveComponent(c);
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyObjects);
        // A child may be listed after its parent already took it along: look each one up first.
        for (GameObject* o : objs) {
            for (const auto& s : scenes) {
                bool found = std::any_of(s->objects.begin(), s->objects.end(),
                                         [o](const auto& p) { return p.get() == o; });
                if (found) {
                    DestroyNow(*o);
                    break;
                }
            }
        }
    }
    if (liveDirty) {
        std::erase(live, nullptr);
        liveDirty = false;
    }
    if (callersDirty) CompactCallers();
}

void World::CompactCallers()
{
    const uint8_t bits[3] = {Component::CallsFixedUpdate, Component::CallsUpdate, Component::CallsLateUpdate};
    for (size_t i = 0; i < callers.size(); ++i) {
        std::erase_if(callers[i], [bit = bits[i]](const Component* c) { return !c || !(c->FrameCalls() & bit); });
    }
    callersDirty = false;
}

// Components awoken during the loop are not called this time round.
template <class Call>
void World::CallEach(int list, uint8_t callback, Call&& call)
{
    const std::vector<Component*>& each = callers[static_cast<size_t>(list)];
    size_t count = each.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = each[i];
        if (c && c->isEnabledNow && c->started && (c->frameCalls & callback)) call(*c);
    }
}

void World::Frame(double realDelta)
{
    Time::BeginFrame(realDelta);
    for (EngineSystem* s : systems) s->ReadInput();

    RunSceneOperations();
    RunStarts();

    fixedAccumulator += static_cast<double>(Time::unscaledDeltaTime) * Time::timeScale;
    float frameDelta = Time::deltaTime;
    while (fixedAccumulator + StepEpsilon >= Time::FixedDeltaTime) {
        fixedAccumulator -= Time::FixedDeltaTime;
        Time::inFixedStep = true;
        Time::deltaTime = Time::FixedDeltaTime;
        CallEach(0, Component::CallsFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        for (EngineSystem* s : systems) s->FixedStep(Time::FixedDeltaTime);
        Time::fixedTime += Time::FixedDeltaTime;
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
        RunStarts();
    }
    if (fixedAccumulator < 0.0) fixedAccumulator = 0.0;

    RunStarts();
    CallEach(1, Component::CallsUpdate, [](Component& c) { c.Update(); });

    Scheduler::Get().FrameUpdate(Time::deltaTime, Time::unscaledDeltaTime);

    CallEach(2, Component::CallsLateUpdate, [](Component& c) { c.LateUpdate(); });
    for (EngineSystem* s : systems) s->AfterUpdate();
    FlushDestroyed();
    if (renderEachFrame) Render();
}

float World::RenderAlpha() const
{
    return static_cast<float>(std::clamp(fixedAccumulator / Time::FixedDeltaTime, 0.0, 1.0));
}

void World::Render()
{
    float alpha = RenderAlpha();
    for (EngineSystem* s : systems) s->Render(alpha);
}

void World::AddSystem(EngineSystem* system)
{
    systems.push_back(system);
    std::stable_sort(systems.begin(), systems.end(),
                     [](const EngineSystem* a, const EngineSystem* b) { return a->Order() < b->Order(); });
}

void World::RemoveSystem(EngineSystem* system) { std::erase(systems, system); }

void World::Clear()
{
    pendingOperations.clear();
    // Last loaded first: the persistent main scene outlives the levels beside it.
    while (!scenes.empty()) {
        Scene& s = *scenes.back();
        for (GameObject* root : s.Roots()) DestroyNow(*root);
        scenes.pop_back();
    }
    destroyObjects.clear();
    destroyComponents.clear();
    std::erase(live, nullptr);
    live.clear();
    for (auto& list : callers) list.clear();
    callersDirty = false;
    startQueue.clear();
    liveDirty = false;
    fixedAccumulator = 0.0;
    Scheduler::Get().CancelAll();
}

} // namespace hk
