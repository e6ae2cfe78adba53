// What the character shows around the rules, never changing them: the celebration when a level is
// won (the candy flies into its mouth, a burst of sparkles) and a spark where the hook bounced.
// Both run on their own clocks and send no events, so the level flow's trace stays as it was.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

#include <vector>

namespace hk {

class Rigidbody2D;

// On the character: when the level is passed the candy's picture flies to the character and
// shrinks away, the mouth opens for it and gulps, then sparkles burst from the character. Time is
// stopped while a level is being passed, so it all runs in unscaled seconds, well inside the pass
// wait.
class WinCelebration : public Component {
public:
    static constexpr float CandyFlightSeconds = 0.35f; // unscaled, candy to mouth
    static constexpr float BurstSeconds = 0.8f;        // unscaled, sparkles out and fading
    static constexpr float BurstRadius = 2.0f;         // world units the sparkles travel
    static constexpr float MouthOpen = 3.0f;           // the mouth's height scale, open for the candy

    Ref<Rigidbody2D> playerBody;
    Ref<GameObject> mouth;    // the mouth's picture, scaled as it opens
    Ref<GameObject> sparkles; // its children are the sparkles, inactive until the burst

    static void Reflect(Fields<WinCelebration>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool Playing() const { return playing; }

private:
    void OnFlowEvent(const std::string& name);
    void Play();
    void UpdateCandy(float t);
    void UpdateMouth(float t);
    void UpdateBurst(float t);

    bool playing = false;
    float elapsed = 0.0f; // unscaled seconds since the win
    Ref<GameObject> candyPicture;
    Vec2 candyFrom;
    Vec2 candyScale{1.0f, 1.0f};
    Vec2 mouthScale{1.0f, 1.0f};
    Vec2 burstCentre;
    std::vector<Ref<GameObject>> sparks;
};

// On the character: a short spark where the hook bounced off a "Bounce" surface.
class BounceSpark : public Component {
public:
    static constexpr float SparkSeconds = 0.25f; // scaled: it freezes with a pause like the rest

    Ref<GameObject> spark; // the spark's picture, inactive between bounces

    static void Reflect(Fields<BounceSpark>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnBounceHit(Rigidbody2D* body);

    float left = 0.0f; // seconds of the spark still to show
};

} // namespace hk
