// Whether the device has network access: followed once a frame, shown on the developer console,
// announced through SwitchedOn and SwitchedOff, and awaitable until access is there.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace hk {

class Internet : public Component {
public:
    static inline Event<> SwitchedOn;  // access came back (main thread)
    static inline Event<> SwitchedOff; // access was lost (main thread)
    static inline bool isSwitchedOn = false;

    static bool IsOff();
    static bool IsOn() { return !IsOff(); }

    // Completes once access is there, at least InternetSwitchSeconds after the call, on the main
    // thread. Awaited only by callers that found IsOff; never gives up.
    static Task WaitForInternetSwitchedOn();

    void Start() override;
    void Update() override;

private:
    static void ShowStatus(bool on);
    bool isOnBefore = false;
};

} // namespace hk
