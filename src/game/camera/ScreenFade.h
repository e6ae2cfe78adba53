// ScreenFade: the picture fades to dark at the end of a passed level and as a fall restarts it,
// and fades back in once the next level has started, instead of cutting from one to the other.
// It only watches the level flow (its stop and start events and the reason the level is left) and
// tints a full-screen image that catches no touches: no event, wait or timing of the flow changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Image;

class ScreenFade : public Component {
public:
    static constexpr float PassFadeSeconds = 0.45f;    // unscaled, the last part of the pass wait
    static constexpr float RestartFadeSeconds = 0.2f;  // unscaled, the whole wait before a restart
    static constexpr float FadeInSeconds = 0.35f;      // unscaled, once the next level is playing
    static constexpr float LongestDarkSeconds = 3.0f;  // a dark screen no level start ended lifts by itself

    Image* image = nullptr; // full screen; its alpha is the fade
    float darkness = 1.0f;  // the image's alpha when fully faded

    static void Reflect(Fields<ScreenFade>& f);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    float Alpha() const { return alpha; }

private:
    enum class Phase { Clear, Out, Dark, In };

    void OnLevelStopped();
    void OnLevelStarted();
    void Begin(Phase next, float delay, float seconds);
    void Apply(float a);

    Phase phase = Phase::Clear;
    bool stopPending = false;  // the reason for leaving is known only after the stop is raised
    float clock = 0.0f;        // unscaled seconds in the phase
    float delay = 0.0f;        // before a fade-out starts
    float seconds = 0.0f;      // length of the current fade
    float from = 0.0f;         // alpha at the start of a fade-in
    float alpha = 0.0f;
};

} // namespace hk
