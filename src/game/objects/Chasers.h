// Chasers: fishes (piranhas) that swim at the player once a trigger lets them loose, until the hook
// bounces off them; then they give up for good and only drift.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

#include <vector>

namespace hk {

class Rigidbody2D;

// Pulls its own body towards the player's with a constant force. Placed disabled, it neither chases
// nor listens until a trigger enables it.
class FollowPlayer : public Component {
public:
    float acceleration = 0.0f; // units per second squared towards the player

    static void Reflect(Fields<FollowPlayer>& f);
    // The hook has bounced off this fish: the chase is over even if it is enabled again.
    bool Done() const { return done; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void OnBounceHit(Rigidbody2D* bounced);

    Rigidbody2D* body = nullptr;
    float forceMagnitude = 0.0f; // newtons, from the mass at start
    bool done = false;
    int bounceSubscription = -1;
};

// Lets one fish loose when the player's body (given here) enters its trigger.
class FollowPlayerTrigger : public Component {
public:
    Ref<FollowPlayer> followPlayer;
    Ref<Rigidbody2D> playerBody;

    static void Reflect(Fields<FollowPlayerTrigger>& f);
    bool Done() const { return done; }

    void OnTriggerEnter(Collider2D& other) override;

private:
    bool done = false;
};

// Lets a whole shoal loose when the character's body enters its trigger.
class FollowPlayerFishesTrigger : public Component {
public:
    std::vector<Ref<FollowPlayer>> followPlayerComponents; // entries may be empty or destroyed

    static void Reflect(Fields<FollowPlayerFishesTrigger>& f);
    bool Done() const { return done; }

    void OnTriggerEnter(Collider2D& other) override;

private:
    bool done = false;
};

} // namespace hk
