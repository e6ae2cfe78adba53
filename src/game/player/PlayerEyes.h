// PlayerEyes and PlayerEyesHalloween: the pupils look a little towards the candy (or the nearest
// of the three Halloween candies), as long as it lies on the playing field.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

#include <array>
#include <memory>

namespace hk {

// A scene object held across frames that can tell when it has been destroyed.
struct WatchedObject {
    Ref<GameObject> object;
    std::shared_ptr<bool> alive; // of one of its components: false once the object is freed

    static WatchedObject Of(GameObject* object);
    bool Exists() const;
};

// Whether a world point lies on the playing field (|x| <= 10.5, |y| <= 7).
bool OnPlayingField(Vec2 world, Vec2 outsideCandyPosition);

class PlayerEyes : public Component {
public:
    float radius = 0.0f;        // how far the pupils move from rest, local units; set in the scene
    Vec2 lookDirection{};
    Vec2 outsideCandyPosition{}; // the field's corner (10.5, 7), set at start

    static void Reflect(Fields<PlayerEyes>& f) { f.Field("radius", &PlayerEyes::radius); }

    // Finds the object named "Candy" in the loaded scenes.
    void Start() override;
    void LateUpdate() override;

private:
    WatchedObject candy;
};

class PlayerEyesHalloween : public Component {
public:
    Vec2 center{0.0f, 0.09f};    // rest point of the pupils, local units
    float radius = 0.04f;        // local units
    float smooth = 0.5f;         // fraction of the way moved per frame
    Vec2 lookDirection{};
    Vec2 outsideCandyPosition{};

    static void Reflect(Fields<PlayerEyesHalloween>& f)
    {
        f.Field("center", &PlayerEyesHalloween::center);
        f.Field("radius", &PlayerEyesHalloween::radius);
        f.Field("smooth", &PlayerEyesHalloween::smooth);
    }

    // Takes the first three children of the object named "HalloweenCandies".
    void Start() override;
    void LateUpdate() override;

private:
    std::array<WatchedObject, 3> candies;
};

// The first object called `name` in any loaded scene, or null.
GameObject* FindObjectNamed(const std::string& name);

} // namespace hk
