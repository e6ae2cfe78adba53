/*
 * Polls reachability once a frame and turns a change in its answer into an event and a status
 * line. Start records the first state as the baseline, so access that is there from the beginning
 * raises no SwitchedOn.
 */
#include "services/connectivity/Internet.h"

#include "engine/console/StatusEntries.h"
#include "engine/async/Wait.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "services/connectivity/Reachability.h"

namespace hk {

namespace {
constexpr float InternetSwitchSeconds = 1.0f; // once access is back, for the connection to settle
}

bool Internet::IsOff() { return !Reachabilities::Current().IsReachable(); }

void Internet::ShowStatus(bool on) { StatusEntries::Report("Internet", "Status", on ? "Online" : "Offline"); }

void Internet::Start()
{
    isOnBefore = IsOn();
    ShowStatus(isOnBefore);
}

void Internet::Update()
{
    Reachabilities::Current().Poll(Time::unscaledTime);
    bool on = IsOn();
    if (on == isOnBefore) return;
    if (on) {
        SwitchedOn.Raise();
        isSwitchedOn = true;
    } else {
        SwitchedOff.Raise();
    }
    isOnBefore = on;
    ShowStatus(on);
}

Task Internet::WaitForInternetSwitchedOn()
{
    // Starts from the present state, so a switch-on from long ago cannot end this wait; from here
    // Update sets the flag.
    isSwitchedOn = IsOn();
    while (!isSwitchedOn) co_await Wait::NextFrame();
    co_await Wait::RealTime(InternetSwitchSeconds);
    co_await Wait::MainThread();
}

HK_REGISTER_COMPONENT(Internet);

} // namespace hk
