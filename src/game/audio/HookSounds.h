// HookSounds: the hook's own sounds, played on its events rather than by the hook's rules: the
// throw, a stick and a bounce. It rides on the character, so every level and test scene with a
// character has them.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Rigidbody2D;

class HookSounds : public Component {
public:
    static constexpr const char* FlySound = "HookFly";     // the hook is thrown
    static constexpr const char* StickSound = "HookSoft";  // it bites into something
    static constexpr const char* BounceSound = "HookHard"; // it bounces off a "Bounce" surface

    static void Reflect(Fields<HookSounds>&) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnForwardFlight();
    void OnStickHit(Rigidbody2D* body);
    void OnBounceHit(Rigidbody2D* body);
};

} // namespace hk
