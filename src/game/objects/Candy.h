// Candy, HalloweenCandies and HalloweenCandy: the one way to win a level. The player's body touches
// the candy ("Nyam", "LevelPassed"); in the Halloween series it eats three small candies in turn
// and only the last one wins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

namespace hk {

class Collider2D;
class Rigidbody2D;
class Transform;
struct Collision2D;

class Candy : public Component {
public:
    static inline Candy* instance = nullptr; // the loaded level's candy; set at creation, cleared at destruction

    Rigidbody2D* body = nullptr; // the rigid body of the same object, taken at creation

    static Candy* Instance() { return instance; }
    // The candy's body; null while no level with a candy is loaded.
    static Rigidbody2D* Body();
    // The candy body's position, world units; (0, 0) without a candy.
    static Vec2 Position();
    // The candy object's position, rotation and scale in the scene; null without a candy.
    static Transform* Placement();

    static void Reflect(Fields<Candy>&) {}

    void Awake() override;
    void OnDestroy() override;
    // Every new contact with the player wins again: the level flow ignores the repeats.
    void OnCollisionEnter(const Collision2D& collision) override;
    // The shipped candy is a trigger, so its touch arrives here.
    void OnTriggerEnter(Collider2D& other) override;

private:
    // Disabled (a billiard level grows the candy first), the candy cannot be eaten.
    void OnTouched(const Rigidbody2D* other);
};

// The parent of the three Halloween candies; counts them down.
class HalloweenCandies : public Component {
public:
    static constexpr int CandyCount = 3;

    static void Reflect(Fields<HalloweenCandies>& f) { f.Method("OnHalloweenCandyEaten", &HalloweenCandies::OnHalloweenCandyEaten); }

    // One candy is gone: "NyamHalloween" for the first ones, "Nyam" and "LevelPassed" for the last.
    void OnHalloweenCandyEaten();
    int CandiesLeft() const { return candyNumber; }

private:
    int candyNumber = CandyCount; // candies not yet eaten; not a scene value
};

// One small candy, a child of the HalloweenCandies object: shrinks away when the player touches it.
class HalloweenCandy : public Component {
public:
    float eatTime = 0.0f; // seconds of scaled time the shrink lasts
    bool eaten = false;   // set at the first touch, before the shrink ends

    static void Reflect(Fields<HalloweenCandy>& f) { f.Field("eatTime", &HalloweenCandy::eatTime); }

    void Start() override;
    void OnCollisionEnter(const Collision2D& collision) override;
    void OnTriggerEnter(Collider2D& other) override;

private:
    void OnTouched(const Rigidbody2D* other);

    Ref<HalloweenCandies> halloweenCandies;       // on the parent object, found at start
    Rigidbody2D* candyBody = nullptr;             // this candy's own body, found at start
};

} // namespace hk
