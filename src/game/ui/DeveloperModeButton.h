// DeveloperModeButton: the hidden button of the settings menu. Tapped the developer tap count
// times in a row (a build setting, HOOKLING_DEVELOPER_TAPS), it switches developer mode, which may
// refuse; its caption shows while the mode is on. The button stays tappable while the caption is
// invisible.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

#include <cstdint>

namespace hk {

class Text;

class DeveloperModeButton : public Component {
public:
    // Taps that switch the mode, on and off alike (the build setting).
    static const int32_t DeveloperTapCount;

    Text* tmp = nullptr; // the caption, found among the children at creation
    int32_t DeveloperModeClicks() const { return developerModeClicks; }

    void OnClick();
    void OnDeveloperModeSwitched(bool developerMode);

    static void Reflect(Fields<DeveloperModeButton>& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t developerModeClicks = 0;
    int switchedSubscription = 0;
};

} // namespace hk
