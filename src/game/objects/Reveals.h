// Reveals: props that show what they hid when anything enters their trigger, once. A coffin whose
// lid fades away and lets the man in black inside fall out; a mirage that fades while the real
// oasis and the candy appear.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

namespace hk {

class Collider2D;
class Rigidbody2D;
class SpriteRenderer;

// The man in black stands frozen in his coffin until something comes near.
class CoffinShock : public Component {
public:
    static constexpr float LidFadeSeconds = 1.0f; // the lid's object is destroyed when it has faded

    Ref<Rigidbody2D> manInBlack; // held by his constraints until the shock
    Ref<SpriteRenderer> sprite;  // the lid

    static void Reflect(Fields<CoffinShock>& f);
    bool Done() const { return done; }

    void OnTriggerEnter(Collider2D& other) override;

private:
    bool done = false;
};

// The own sprite is the mirage; the oasis object waits inactive until it is seen through.
class Mirage : public Component {
public:
    static constexpr Color TransparentWhite{1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr Color OpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

    float animationTime = 0.0f;           // seconds of each fade
    Ref<SpriteRenderer> oasisSprite; // its object is activated
    Ref<SpriteRenderer> candySprite; // its object moves to candyPosition
    Vec2 candyPosition{};           // world units

    static void Reflect(Fields<Mirage>& f);
    bool Done() const { return done; }

    void Awake() override;
    void OnTriggerEnter(Collider2D& other) override;

private:
    SpriteRenderer* ownSprite = nullptr; // its own
    bool done = false;
};

} // namespace hk
