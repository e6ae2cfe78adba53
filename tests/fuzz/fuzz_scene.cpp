// Scenes and prefab instances from arbitrary JSON: load, then a few frames of physics and tweens.
// A document with "objects" is a scene; any other object is instantiated like a prefab placement
// ({"prefab": "Candy", "overrides": [...]} or a plain object with components and children).
#include "FuzzSupport.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hk;
    fuzz::Quiet();
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return 0;
    Time::Reset();
    Scheduler::SetMainThread();
    {
        World world;
        PhysicsSystem physics;
        TweenSystem tweens;
        world.AddSystem(&physics);
        world.AddSystem(&tweens);
        world.SetSceneBuilder([&doc](Scene& scene, std::string& error) { return SceneLoader::BuildFrom(scene, doc, "fuzz", error); },
                              [](const std::string& name) { return name == "Fuzz"; });
        bool built = false;
        if (doc.contains("objects")) {
            built = world.LoadSceneNow("Fuzz") != nullptr;
        } else {
            Scene& scene = world.CreateScene("Fuzz");
            built = SceneLoader::InstantiateJson(scene, doc, nullptr) != nullptr;
        }
        if (built) {
            for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60.0);
        }
        world.Clear();
        Tweens::KillAll();
        world.RemoveSystem(&tweens);
        world.RemoveSystem(&physics);
    }
    Time::Reset();
    return 0;
}
