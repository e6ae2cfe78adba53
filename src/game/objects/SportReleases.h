// Sport release conditions: the candy stays walled off until a ball is in the goal or the basket,
// every skittle is down, or three balls are pocketed. None of them wins; they open the way (the
// block moves onto the layer "PlayerBlock", which stops only the player) or bring the candy in.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"
#include "game/player/PlayerEyes.h"

#include <vector>

namespace hk {

class Candy;
class Collider2D;
class Rigidbody2D;

// Moves `block` onto the layer "PlayerBlock": from then on it stops the player only.
void ReleaseBlock(GameObject* block);

// A goal mouth (trigger): the ball in it releases the candy's block.
class Goal : public Component {
public:
    Ref<GameObject> candyBlock;
    Ref<Rigidbody2D> ballBody;

    static void Reflect(Fields<Goal>& f);
    bool Scored() const { return goal; }

    // Colliders without a body of their own, and bodies other than the ball, are ignored.
    void OnTriggerEnter(Collider2D& other) override;

private:
    bool goal = false;
};

// A basket (trigger): anything dropping in releases the block 1.5 seconds later.
class Basketball : public Component {
public:
    static constexpr float WinDelaySeconds = 1.5f; // scaled: the ball falls through the net first

    Ref<GameObject> blockObject;

    static void Reflect(Fields<Basketball>& f);

    // Releases the block; scheduled by the first entry, callable by name.
    void Win();
    void OnTriggerEnter(Collider2D& other) override;

private:
    bool done = false;
};

// Skittles: once every one stands at or below `strikeLevel`, the block is released and this object
// destroyed. A skittle that was destroyed (fell off the field) counts as down.
class Bowling : public Component {
public:
    Ref<GameObject> candyBlock;
    std::vector<Ref<GameObject>> skittleTransforms;
    float strikeLevel = 0.0f; // world height

    static void Reflect(Fields<Bowling>& f);

    void Start() override;
    void Update() override;

private:
    bool IsStrike() const;
    std::vector<WatchedObject> skittles; // the transforms above, watched for destruction
};

// A billiard pocket (trigger). Whatever enters is swallowed; the third swallowed object of the level,
// over all pockets, brings the candy in: it grows from nothing at the world origin.
class BilliardPocket : public Component {
public:
    static constexpr int BallsToPocket = 3;
    static constexpr float SwallowSeconds = 0.5f; // scaled: shrink of a pocketed ball
    static constexpr float GrowSeconds = 0.5f;    // scaled: the candy appearing
    static constexpr float RollSpeed = 1.0f;      // units per second a pocketed ball keeps rolling
    static constexpr float AtRestSpeed = 0.00001f;

    static inline int ballNumber = BallsToPocket; // still to pocket, shared by all pockets

    static void Reflect(Fields<BilliardPocket>&) {}

    void Start() override;
    void OnTriggerEnter(Collider2D& other) override;

private:
    void Swallow(GameObject& ball);
    void OnSwallowed();

    Ref<Candy> candy;                   // the level's candy, taken at start
    Ref<GameObject> candyObject;
};

} // namespace hk
