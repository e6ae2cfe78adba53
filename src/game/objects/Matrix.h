// Matrix and Agent: agents swarm towards the player once the first press lands; every agent pushed
// into the Matrix trigger is caught, and the last one caught releases the candy's block.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Collider2D;
class Rigidbody2D;
struct Collision2D;

class Matrix : public Component {
public:
    int agentNumber = 0;              // agents still to catch
    Ref<GameObject> candyBlock;
    bool agentsMove = false;          // set by the first press on the level

    static void Reflect(Fields<Matrix>& f);

    void OnPointerDown();

    void OnEnable() override;
    void OnDisable() override;
    // Catches anything with a body of its own except the player, the candy and the hook.
    void OnTriggerEnter(Collider2D& other) override;

private:
    int pointerDownSubscription = 0;
};

class Agent : public Component {
public:
    static constexpr float AtPlayerDistance = 0.00001f; // closer than this, no pull

    float magnetAcceleration = 0.0f;  // units per second squared towards the player
    float jumpVelocity = 0.0f;        // units per second, mean of the jump speed (spread +-1)
    Ref<Rigidbody2D> roofBody;        // bouncing against it makes the agent jump again
    Ref<Matrix> matrix;

    static void Reflect(Fields<Agent>& f);

    // One upward impulse of body mass x a speed drawn from [jumpVelocity - 1, jumpVelocity + 1].
    void Jump();
    bool FirstJumpMade() const { return firstJumpMade; }

    // Takes its own body and the body of the object named "PlayerBody".
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision2D& collision) override;

private:
    bool Moving() const { return matrix && matrix->agentsMove; }

    Ref<Rigidbody2D> agentBody;
    Ref<Rigidbody2D> playerBody;
    bool firstJumpMade = false;
};

} // namespace hk
