// World: every loaded scene, the live components, the engine systems, and one frame of the game.
//
// Frame order: input; fixed steps (FixedUpdate, then each system's FixedStep: the physics step and
// its contact reports); pending scene loads and unloads; Start of new components; Update; the
// frame-update step of awaited sequences; LateUpdate; systems' AfterUpdate; deferred destruction;
// render.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hk {

// A scene load or unload in progress. Completes at the start of a later frame.
struct SceneOperation {
    bool isDone = false;
    std::string sceneName;
    std::string error; // set when the load failed
    std::function<void()> completed;
};
using SceneOperationPtr = std::shared_ptr<SceneOperation>;

// Builds a scene's objects from content; installed by the data layer.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;
// Whether a scene of that name can be loaded; installed with the builder.
using SceneFinder = std::function<bool(const std::string& name)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in (the last one created).
    static World& Get();
    static bool Exists();

    void SetSceneBuilder(SceneBuilder builder, SceneFinder finder = nullptr)
    {
        sceneBuilder = std::move(builder);
        sceneFinder = std::move(finder);
    }
    // Whether LoadSceneAsync(name) would find the scene (checked before play needs it).
    bool SceneExists(const std::string& name) const { return sceneFinder && sceneFinder(name); }

    // Loads a scene beside those already loaded. It is built and activated at the start of the
    // next frame, then `completed` runs. The scene appears in the trace as `scene loaded`.
    SceneOperationPtr LoadSceneAsync(const std::string& name);
    // Unloads the loaded scene at `index` (0 is the first loaded) at the start of the next frame.
    SceneOperationPtr UnloadSceneAsync(int index);
    // Releases assets no loaded scene references, at the start of the next frame.
    SceneOperationPtr ReleaseUnusedAssetsAsync();
    // Builds and activates a scene at once (start-up, tests, tools).
    Scene* LoadSceneNow(const std::string& name, std::string* error = nullptr);
    // An empty scene made from code (tests, tools). Active at once.
    Scene& CreateScene(const std::string& name);

    int SceneCount() const { return static_cast<int>(scenes.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(const std::string& name) const;

    // Deferred to the end of the frame; the object or component is inert from now on.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);

    // Runs one frame of `realDelta` seconds of wall time.
    void Frame(double realDelta);
    // Interpolation factor for rendering between the last two physics steps.
    float RenderAlpha() const;
    // Runs render systems only (screenshots, tools).
    void Render();
    // Off: Frame leaves drawing to the caller (a headless run draws only the frames it saves).
    void SetRenderEachFrame(bool on) { renderEachFrame = on; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    template <class T>
    T* FindSystem() const
    {
        for (EngineSystem* s : systems) {
            if (auto* t = dynamic_cast<T*>(s)) return t;
        }
        return nullptr;
    }

    // Hooks used by GameObject and Component.
    void Activate(Component& c);
    void Deactivate(Component& c);
    void NotifyLayerChanged(GameObject& o);

    int LiveComponentCount() const { return static_cast<int>(live.size()); }

    // Destroys everything now (shutdown and tests).
    void Clear();

private:
    friend class Component;
    void RunSceneOperations();
    void RunStarts();
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void ActivateScene(Scene& scene);
    bool BuildScene(Scene& scene, std::string& error);

    std::vector<std::unique_ptr<Scene>> scenes;
    enum class OperationKind { Load, Unload, ReleaseAssets };
    struct PendingOperation {
        SceneOperationPtr op;
        OperationKind kind;
        int index;
    };
    std::vector<PendingOperation> pendingOperations;
    std::vector<Component*> live;       // awoken components, in creation order
    // Of them, those that may want FixedUpdate, Update and LateUpdate, in the same order.
    std::array<std::vector<Component*>, 3> callers;
    bool callersDirty = false; // a component stopped wanting a callback: compact the lists
    std::vector<Component*> startQueue; // enabled but not yet started
    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;
    std::vector<EngineSystem*> systems;
    SceneBuilder sceneBuilder;
    SceneFinder sceneFinder;
    bool renderEachFrame = true;
    double fixedAccumulator = 0.0;
    bool liveDirty = false;

    template <class Call>
    void CallEach(int list, uint8_t callback, Call&& call);
    void CompactCallers();
};

} // namespace hk
