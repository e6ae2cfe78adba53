#include "game/ui/DeveloperModeButton.h"

#include "devtools/DeveloperMode.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#ifndef HOOKLING_DEVELOPER_TAPS
#define HOOKLING_DEVELOPER_TAPS 7
#endif

namespace hk {

const int32_t DeveloperModeButton::DeveloperTapCount = HOOKLING_DEVELOPER_TAPS;
static_assert(HOOKLING_DEVELOPER_TAPS >= 2 && HOOKLING_DEVELOPER_TAPS <= 20, "HOOKLING_DEVELOPER_TAPS: a small whole number");

void DeveloperModeButton::Reflect(Fields<DeveloperModeButton>& f)
{
    f.Method("OnClick", &DeveloperModeButton::OnClick);
}

void DeveloperModeButton::Awake() { tmp = gameObject().GetComponentInChildren<Text>(true); }

void DeveloperModeButton::OnEnable()
{
    OnDeveloperModeSwitched(DeveloperMode::Enabled());
    switchedSubscription = DeveloperMode::Switched.Subscribe(this, &DeveloperModeButton::OnDeveloperModeSwitched);
}

void DeveloperModeButton::OnDisable()
{
    DeveloperMode::Switched.Unsubscribe(switchedSubscription);
}

void DeveloperModeButton::OnClick()
{
    if (++developerModeClicks < DeveloperTapCount) return;
    developerModeClicks = 0;
    DeveloperMode::Switch();
}

void DeveloperModeButton::OnDeveloperModeSwitched(bool developerMode)
{
    if (tmp) tmp->color.a = developerMode ? 1.0f : 0.0f;
}

HK_REGISTER_COMPONENT(DeveloperModeButton);

} // namespace hk
