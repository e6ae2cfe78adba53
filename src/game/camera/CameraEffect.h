// CameraEffect: switches the old-television screen filter on the camera that carries it, after the
// player's stored choice (on by default). A slow device has the effect forced off, and the stored
// choice with it, so it stays off at later starts too. CameraEffectToggle mirrors the choice into
// the settings menu's switch.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class ScreenFilter;
class Toggle;

class CameraEffect : public Component {
public:
    static inline CameraEffect* instance = nullptr;

    // The stored switch "CameraEffectEnabled".
    static bool EffectEnabled();
    // Stores the switch, then applies it.
    static void SetEffectEnabled(bool on);
    // The filter is enabled exactly when the stored switch is on.
    static void SetCameraEffect();

    static void Reflect(Fields<CameraEffect>& f);
    void Awake() override;
    void OnDestroy() override;

private:
    // The slow-device rule may change (fetched remote settings): judge the device again.
    void OnRuleApplied();
    static void ForceOffIfSlow();

    ScreenFilter* filter = nullptr;
    int ruleSubscription = 0;
    bool applied = false; // the first apply is always told in the log
};

class CameraEffectToggle : public Component {
public:
    Toggle* toggle = nullptr;

    // Sets the switch's picture to EffectEnabled, without counting as a tap.
    void UpdateToggle();

    static void Reflect(Fields<CameraEffectToggle>& f);
    void Awake() override;
    void OnEnable() override { UpdateToggle(); }
};

} // namespace hk
