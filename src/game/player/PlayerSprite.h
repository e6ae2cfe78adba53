// PlayerSprite: the character's picture follows its body and turns gently — upright normally,
// leaning towards the hook (never more than 25 degrees from vertical) while the character hangs
// freely on the rope.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

namespace hk {

class BodyCollision;
class Rigidbody2D;

class PlayerSprite : public Component {
public:
    static constexpr float RotationDuration = 0.5f; // seconds: the time scale of the exponential turn
    static constexpr float AngleLimit = 25.0f;      // degrees from vertical
    // The y and x of a direction 25 degrees from vertical.
    static constexpr float SinLimit = 0.9063078f;
    static constexpr float CosLimit = 0.42261824f;

    Ref<Rigidbody2D> playerBody;
    Ref<Rigidbody2D> hookBody;
    Ref<BodyCollision> playerBodyCollision;
    bool isSticked = false; // the hook is stuck

    static void Reflect(Fields<PlayerSprite>& f);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnStickHit(Rigidbody2D* body);
    void OnBackFlight();
};

// The up direction the picture turns towards: straight up, or towards the hook above while the
// character hangs free (no floor or wall contact), at most AngleLimit from vertical.
Vec2 PlayerSpriteTarget(bool isSticked, Vec2 player, Vec2 hook, bool bottom, bool left, bool right);
// One frame of the turn: `current` moves towards `target` by dt / RotationDuration of the way.
Vec2 PlayerSpriteTurn(Vec2 current, Vec2 target, float dt);
// The rotation (degrees) that points a transform's up axis along `up`.
float RotationForUp(Vec2 up);

} // namespace hk
