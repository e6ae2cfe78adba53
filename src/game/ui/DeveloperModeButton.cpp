#include "game/ui/DeveloperModeButton.h"

#include "devtools/SRHelper.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#ifndef HOOKLING_DEVELOPER_TAPS
#define HOOKLING_DEVELOPER_TAPS 7
#endif

namespace hk {

const int32_t DeveloperModeButton::DeveloperTapCount = HOOKLING_DEVELOPER_TAPS;
static_assert(HOOKLING_DEVELOPER_TAPS >= 2 && HOOKLING_DEVELOPER_TAPS <= 20, "HOOKLING_DEVELOPER_TAPS: a small whole number");

namespace {
DeveloperModeSwitch* installed = nullptr;
} // namespace

DeveloperModeSwitch* DeveloperModeSwitch::Installed() { return installed; }
void DeveloperModeSwitch::Install(DeveloperModeSwitch* developerMode) { installed = developerMode; }

void DeveloperModeButton::Reflect(Fields<DeveloperModeButton>& f)
{
    f.Method("OnClick", &DeveloperModeButton::OnClick);
}

void DeveloperModeButton::Awake() { tmp = gameObject().GetComponentInChildren<Text>(true); }

void DeveloperModeButton::OnEnable()
{
    subscribed = DeveloperModeSwitch::Installed();
    OnDeveloperModeSwitched(subscribed && subscribed->Enabled());
    if (subscribed) switchedSubscription = subscribed->Switched.Subscribe(this, &DeveloperModeButton::OnDeveloperModeSwitched);
}

void DeveloperModeButton::OnDisable()
{
    if (subscribed) subscribed->Switched.Unsubscribe(switchedSubscription);
    subscribed = nullptr;
}

void DeveloperModeButton::OnClick()
{
    if (++developerModeClicks < DeveloperTapCount) return;
    developerModeClicks = 0;
    if (DeveloperModeSwitch* mode = DeveloperModeSwitch::Installed()) {
        mode->Switch();
    } else {
        SRHelper::DebugLog("Developer Mode", "Status", "not available in this build");
    }
}

void DeveloperModeButton::OnDeveloperModeSwitched(bool developerMode)
{
    if (tmp) tmp->color.a = developerMode ? 1.0f : 0.0f;
}

HK_REGISTER_COMPONENT(DeveloperModeButton);

} // namespace hk
