// Breakables: a big stone that crumbles at the player's touch, a bridge whose joint gives under
// load, and a brick wall broken by repeated fast hits from the right.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

#include <vector>

namespace hk {

class HingeJoint2D;
class Rigidbody2D;
class SpriteRenderer;

// At the player's first touch: fades its own sprite out over CrumbleSeconds, is removed after
// them and sounds "Bridge". It stays solid while it fades.
class BigStone : public Component {
public:
    static constexpr float CrumbleSeconds = 1.0f; // scaled time

    static void Reflect(Fields<BigStone>&) {}
    bool Done() const { return done; }

    void Awake() override;
    void OnCollisionEnter(const Collision2D& collision) override;

private:
    Task RemoveAfterCrumble();

    SpriteRenderer* sprite = nullptr;
    bool done = false;
};

// When a joint on its object breaks: the camera stops following the candy, "Bridge" sounds and
// the press on the level is dropped, so a hook caught on the bridge lets go with it.
class BreakBridge : public Component {
public:
    Ref<HingeJoint2D> breakJoint; // the joint meant to give; for the level's reader only
    Ref<GameObject> candy;        // the candy's object, dropped from the camera's targets

    static void Reflect(Fields<BreakBridge>& f);
    int Breaks() const { return breaks; }

    void OnJointBreak(Joint2D& joint) override;

private:
    int breaks = 0;
};

// A trigger on the wall's right face. A body entering it while moving left faster than
// breakVelocity is a hit: each hit but the last sounds "Wall", raises breakVelocity by
// breakVelocityPlus and fades `sprite` by breakAlphaMinus; the breakHitNumber-th frees every brick
// of brickBodies, sounds "Wall" and removes the wall's own object.
class BrickWall : public Component {
public:
    float breakVelocity = 0.0f;     // world units per second, leftwards
    float breakVelocityPlus = 0.0f; // added after each hit
    float breakAlphaMinus = 0.0f;   // opacity taken off `sprite` per hit
    int breakHitNumber = 1;         // hits that break it
    Ref<SpriteRenderer> sprite;
    std::vector<Ref<Rigidbody2D>> brickBodies;

    static void Reflect(Fields<BrickWall>& f);
    int Hits() const { return breakHitIndex; }

    void OnTriggerEnter(Collider2D& other) override;

private:
    int breakHitIndex = 0;
};

} // namespace hk
