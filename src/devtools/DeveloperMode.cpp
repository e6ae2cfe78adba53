#include "devtools/DeveloperMode.h"

#include "devtools/DevToolHooks.h"
#include "devtools/SRHelper.h"
#include "devtools/SROptions.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleOverlay.h"
#include "engine/core/Log.h"

namespace hk {

bool DeveloperMode::Enabled() { return DevToolHooks::Current().readFlag(EnabledKey); }
void DeveloperMode::SetEnabled(bool on) { DevToolHooks::Current().writeFlag(EnabledKey, on); }

void DeveloperMode::Awake() { SROptions::CreateCurrent(); }

void DeveloperMode::Start()
{
    if (Enabled()) {
        Console::Init();
        Console::ShowTrigger();
        SRHelper::Enable();
    }
    fetchedEvent = DevToolHooks::Current().remoteSettingsFetched;
    if (fetchedEvent) fetchedSubscription = fetchedEvent->Subscribe([] { OnFetched(); }, this);
}

void DeveloperMode::OnDestroy()
{
    if (fetchedEvent) fetchedEvent->Unsubscribe(fetchedSubscription);
    fetchedEvent = nullptr;
}

void DeveloperMode::OnFetched()
{
    if (DevToolHooks::Current().developerModeAvailable()) return;
    if (Enabled()) Switch();
    Forbidden = true;
}

void DeveloperMode::Switch()
{
    if (Forbidden || !DevToolHooks::Current().remoteFetched()) {
        SRHelper::DebugLog("Developer Mode", "Status", Forbidden ? "not allowed by the remote settings" : "waiting for the remote settings");
        return;
    }
    bool on = !Enabled();
    SetEnabled(on);
    if (on) {
        if (!Console::IsInitialised()) Console::Init();
        SRHelper::Enable();
        Console::ShowTrigger();
    } else {
        SRHelper::Disable();
        Console::HideTrigger();
    }
    SRHelper::DebugLog("Developer Mode", "Status", on ? "On" : "Off");
    Switched.Raise(on);
}

void DeveloperMode::ResetForTests()
{
    Forbidden = false;
    Switched.Clear();
}

HK_REGISTER_COMPONENT(DeveloperMode);
// The console's overlay takes part in every frame; it stays idle until the console is initialised.
HK_REGISTER_SYSTEM(ConsoleOverlay);

} // namespace hk
