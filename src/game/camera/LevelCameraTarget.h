// Level camera targets: the follow target that tracks the player on chosen axes, and the level
// objects that join the level camera's targets at start or once they have moved far enough.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

namespace hk {

class Rigidbody2D;

// Moves its object to the player's x and/or y every physics step.
class LevelCameraTarget : public Component {
public:
    bool FollowX = false;
    bool FollowY = false;

    static void Reflect(Fields<LevelCameraTarget>& f)
    {
        f.Field("FollowX", &LevelCameraTarget::FollowX);
        f.Field("FollowY", &LevelCameraTarget::FollowY);
    }

    void FixedUpdate() override;
};

// Adds its object to the level camera's targets at start.
class LevelCameraTargetOnStart : public Component {
public:
    static void Reflect(Fields<LevelCameraTargetOnStart>&) {}
    void Start() override;
};

// Adds its object to the level camera's targets once its body is more than moveDistance from
// where it started; never removes it.
class LevelCameraTargetOnMove : public Component {
public:
    float moveDistance = 0.0f; // world units
    float influenceX = 0.0f;
    float influenceY = 0.0f;

    static void Reflect(Fields<LevelCameraTargetOnMove>& f)
    {
        f.Field("moveDistance", &LevelCameraTargetOnMove::moveDistance);
        f.Field("influenceX", &LevelCameraTargetOnMove::influenceX);
        f.Field("influenceY", &LevelCameraTargetOnMove::influenceY);
    }

    void Start() override;
    void Update() override;

private:
    Ref<Rigidbody2D> body;
    Vec2 startPosition{};
    bool done = false;
};

} // namespace hk
