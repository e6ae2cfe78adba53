#include "game/camera/CameraEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenFilter.h"
#include "engine/ui/Toggle.h"
#include "game/progress/LocalProgress.h"
#include "game/settings/Accessibility.h"
#include "game/settings/GameDevice.h"

namespace hk {

void CameraEffect::Reflect(Fields<CameraEffect>&) {}

bool CameraEffect::EffectEnabled() { return LocalProgress::CameraEffectEnabled(); }

void CameraEffect::SetEffectEnabled(bool on)
{
    LocalProgress::SetCameraEffectEnabled(on);
    SetCameraEffect();
}

void CameraEffect::SetCameraEffect()
{
    if (!instance || !instance->filter) return;
    // Reduced motion keeps the stored switch as it is and only takes the moving filter away.
    const bool on = EffectEnabled() && !Accessibility::ReducedMotion();
    if (instance->filter->enabled() != on || !instance->applied) Log::Info(std::string("Screen filter: ") + (on ? "on" : "off"));
    instance->applied = true;
    instance->filter->SetEnabled(on);
}

void CameraEffect::ForceOffIfSlow()
{
    if (GameDevice::IsSlow()) SetEffectEnabled(false);
}

void CameraEffect::Awake()
{
    instance = this;
    filter = GetComponent<ScreenFilter>();
    ForceOffIfSlow();
    SetCameraEffect();
    ruleSubscription = GameDevice::RuleApplied.Subscribe(this, &CameraEffect::OnRuleApplied);
}

void CameraEffect::OnDestroy()
{
    GameDevice::RuleApplied.Unsubscribe(ruleSubscription);
    if (instance == this) instance = nullptr;
}

// A device that is not slow keeps the player's choice.
void CameraEffect::OnRuleApplied() { ForceOffIfSlow(); }

void CameraEffectToggle::Reflect(Fields<CameraEffectToggle>& f)
{
    f.Field("toggle", &CameraEffectToggle::toggle);
    f.Method("UpdateToggle", &CameraEffectToggle::UpdateToggle);
}

void CameraEffectToggle::Awake()
{
    if (!toggle) toggle = GetComponent<Toggle>();
}

void CameraEffectToggle::UpdateToggle()
{
    if (toggle) toggle->SetIsOnWithoutNotify(CameraEffect::EffectEnabled());
}

HK_REGISTER_COMPONENT(CameraEffect);
HK_REGISTER_COMPONENT(CameraEffectToggle);

} // namespace hk
