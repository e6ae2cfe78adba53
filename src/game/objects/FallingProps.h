// Falling props: anvils that hang until their time runs out, and an apple that drops once it has
// been pulled hard enough for long enough.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

#include <array>
#include <vector>

namespace hk {

class HingeJoint2D;

// Drops its first anvil once its first time has run out: the anvil moves to the layer "Default",
// which the catch holding it up does not stop (the layer it hangs on is level data), and "AnvilFall"
// sounds a second later, as the anvil lands. Only the first entry of the lists ever takes part;
// the others hang for good.
class Anvils : public Component {
public:
    static constexpr const char* DropLayer = "Default";
    static constexpr float FallSoundDelay = 1.0f; // seconds of scaled time after the drop

    std::vector<Ref<GameObject>> anvils;
    std::vector<float> times; // seconds of scaled time before each anvil drops

    static void Reflect(Fields<Anvils>& f);
    bool Dropped() const { return done[0]; }

    void Update() override;

private:
    Task PlayFallSound();

    std::array<bool, 4> done{};
};

// An apple on its branch (its own hinge joint): every frame in which the hinge pulls harder than
// fallReactionForce counts towards fallTime; once the pull has added up to it, the hinge lets go
// and "AppleFail" sounds. A pull that stops keeps what is left of the timer.
class Apple : public Component {
public:
    float fallTime = 0.0f;          // seconds of scaled time under pull
    float fallReactionForce = 0.0f; // newtons on the hinge

    static void Reflect(Fields<Apple>& f);
    float FallTimer() const { return fallTimer; }
    bool Fallen() const { return fallTimer <= 0.0f; }

    void Awake() override;
    void Update() override;

private:
    float fallTimer = 0.0f;
    HingeJoint2D* hinge = nullptr;
};

} // namespace hk
