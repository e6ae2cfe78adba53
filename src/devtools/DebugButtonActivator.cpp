#include "devtools/DebugButtonActivator.h"

#include "devtools/DevToolHooks.h"
#include "devtools/DeveloperMode.h"
#include "devtools/SROptions.h"
#include "engine/core/GameObject.h"

namespace hk {

namespace {
bool DebugButtonsOn() { return SROptions::Current() && SROptions::Current()->DebugButtonsOption(); }
} // namespace

void DebugButtonActivator::Start()
{
    if (DevToolHooks::Current().isTvDevice()) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(DebugButtonsOn());
    // For the object's lifetime, also while it is inactive.
    optionSubscription = SROptions::DebugButtonsOptionSet.Subscribe(this, &DebugButtonActivator::OnDebugButtonsOptionSet);
    switchedSubscription = DeveloperMode::Switched.Subscribe(this, &DebugButtonActivator::OnDeveloperModeSwitched);
    subscribed = true;
}

void DebugButtonActivator::OnDestroy()
{
    if (!subscribed) return;
    SROptions::DebugButtonsOptionSet.Unsubscribe(optionSubscription);
    DeveloperMode::Switched.Unsubscribe(switchedSubscription);
    subscribed = false;
}

void DebugButtonActivator::OnDebugButtonsOptionSet(bool on) { gameObject().SetActive(on); }

void DebugButtonActivator::OnDeveloperModeSwitched(bool on) { gameObject().SetActive(on && DebugButtonsOn()); }

HK_REGISTER_COMPONENT(DebugButtonActivator);

} // namespace hk
