// Shooters: props that throw bodies of the level from where they stand. Gun and Snowballs fire
// their three projectiles in turn, each again after its reload time, for ever; Hunting throws each
// of its clay plates once, one every `delay`. Times count scaled seconds, so a pause holds them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

#include <string_view>
#include <vector>

namespace hk {

class Rigidbody2D;

// The gun and the snowball thrower share their firing: three projectiles, three countdowns.
class ProjectileRound {
public:
    static constexpr int Projectiles = 3; // the lists may hold more; only the first three fire

    // Counts this frame down on each projectile; one whose time went below 0 is fired from
    // `muzzle` at `velocity` and its time raised by `reload` once, however far below it went.
    static void Update(const std::vector<Ref<Rigidbody2D>>& bodies, std::vector<float>& times, Vec2 muzzle, Vec2 velocity,
                       float reload, std::string_view sound);
};

// Fires to the left.
class Gun : public Component {
public:
    static constexpr float ReloadSeconds = 2.0f;
    static constexpr Vec2 Direction{-1.0f, 0.0f};

    float bulletVelocity = 0.0f;             // units per second
    std::vector<Ref<Rigidbody2D>> bulletBodies; // at least three
    std::vector<float> bulletTimes;          // seconds to each one's first shot; then counted down

    static void Reflect(Fields<Gun>& f);

    void Start() override;
    void Update() override;

private:
    Vec2 gunPosition{}; // where it stood at start: every shot leaves from there
};

// Throws snowballs along `direction`.
class Snowballs : public Component {
public:
    static constexpr float ReloadSeconds = 3.0f;

    float bulletVelocity = 0.0f;
    std::vector<Ref<Rigidbody2D>> bulletBodies;
    std::vector<float> bulletTimes;
    Vec2 direction{};                        // any length; zero (or nearly) throws without speed

    static void Reflect(Fields<Snowballs>& f);
    // `direction` scaled to length 1, or zero.
    Vec2 FiringDirection() const { return direction.Normalized(); }

    void Start() override;
    void Update() override;

private:
    Vec2 gunPosition{};
};

// A clay-pigeon trap: throws plate after plate from its own position, each once.
class Hunting : public Component {
public:
    static constexpr float PlateRotation = 15.0f; // degrees, the tilt a plate leaves with

    std::vector<Ref<Rigidbody2D>> plates;
    float delay = 0.0f;   // seconds before the first throw and between throws
    Vec2 shootVelocity{}; // units per second

    static void Reflect(Fields<Hunting>& f);
    int Thrown() const { return shootIndex; }

    void Start() override;
    void Update() override;

private:
    int shootIndex = 0; // the next plate
    float timer = 0.0f; // seconds to its throw
};

} // namespace hk
