// RopeLine: draws the rope — a wavy line that unrolls from the character while the hook flies
// out, its waves fading, and a straight two-point line once the hook has stuck or turned back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"
#include "game/player/Curve.h"

#include <cstdint>
#include <vector>

namespace hk {

class LineRenderer;
class Rigidbody2D;

class RopeLine : public Component {
public:
    Ref<GameObject> player;              // where the rope starts (the character's picture)
    Ref<GameObject> hook;                // where it ends (the hook's picture)
    int32_t percision = 40;              // points of the wavy line (the field's name is spelled so)
    float straightenLineSpeed = 5.0f;    // wave amplitude lost per second, world units
    float StartWaveSize = 2.0f;          // wave amplitude when the hook is fired, world units
    float waveSize = 0.0f;               // current amplitude; 0 is straight
    Curve ropeAnimationCurve;            // wave shape along the rope, t in 0..1
    Curve ropeProgressionCurve;          // how far the line has unrolled, over seconds since firing
    float ropeProgressionSpeed = 11.0f;
    float moveTime = 0.0f;               // seconds of scaled time since the hook was fired
    LineRenderer* lineRenderer = nullptr; // on the same object, taken at creation

    static void Reflect(Fields<RopeLine>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnIdle();
    void OnForwardFlight();
    void OnStickHit(Rigidbody2D* body);
    void OnBackFlight();

    // Point i of the wavy line from character P to hook H at the current wave and time.
    Vec2 WavePoint(int i, Vec2 p, Vec2 h) const;

private:
    Vec2 PlayerPosition() const;
    Vec2 HookPosition() const;
};

} // namespace hk
