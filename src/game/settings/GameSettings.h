// GameSettings: the game's frame-rate target from the screen's refresh rate (set at start and on
// every return of focus), the screen kept awake, and the version texts.
//
// The refresh rate is the --device profile's "refreshRate" where it gives one, else the display's
// as SDL reports it.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

#include <cstdint>
#include <string>

namespace hk {

class GameSettings : public Component {
public:
    // The application's version as the build sets it ("2.10.3").
    static std::string Version();
    // Its first four characters ("2.10"), which the remote settings compare.
    static std::string MinorVersion();

    // 60 for panels at or near 60 Hz (and when the rate is unknown), the panel's own rate from 62
    // to 118 Hz, and on faster panels the smallest of r/10 ... r/2 that stays at 60 or above.
    static int32_t GetTargetFrameRate(int32_t screenRefreshRate);

    void SetTargetFrameRate();

    int32_t InitialScreenRefreshRate() const { return initialScreenRefreshRate; }
    int32_t CalculatedTargetFrameRate() const { return calculatedTargetFrameRate; }

    static void Reflect(Fields<GameSettings>& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static int32_t ScreenRefreshRate();

    int32_t initialScreenRefreshRate = 0;
    int32_t initialTargetFrameRate = 0;
    int32_t calculatedTargetFrameRate = 0;
    bool logged = false;
    int resumedSubscription = 0;
};

// VersionText: writes the application's version into the Text on its object ("v2.10.3").
class VersionText : public Component {
public:
    static void Reflect(Fields<VersionText>&) {}
    void Awake() override;
};

} // namespace hk
