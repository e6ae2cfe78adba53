#include "game/input/LevelPointerDebugger.h"

#include "devtools/DeveloperMode.h"
#include "devtools/SROptions.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderable.h"
#include "game/input/LevelPointer.h"

namespace hk {

namespace {
bool ShowLevelTouch() { return SROptions::Current() && SROptions::Current()->ShowLevelTouchOption(); }
} // namespace

void LevelPointerDebugger::Awake() { sprite = gameObject().GetComponent<Renderable>(); }

void LevelPointerDebugger::Start()
{
    gameObject().SetActive(ShowLevelTouch());
    optionSubscription = SROptions::ShowLevelTouchOptionSet.Subscribe(this, &LevelPointerDebugger::OnShowLevelTouchOptionSet);
    switchedSubscription = DeveloperMode::Switched.Subscribe(this, &LevelPointerDebugger::OnDeveloperModeSwitched);
}

void LevelPointerDebugger::OnDestroy()
{
    SROptions::ShowLevelTouchOptionSet.Unsubscribe(optionSubscription);
    DeveloperMode::Switched.Unsubscribe(switchedSubscription);
}

void LevelPointerDebugger::OnShowLevelTouchOptionSet(bool on) { gameObject().SetActive(on); }

void LevelPointerDebugger::OnDeveloperModeSwitched(bool on) { gameObject().SetActive(on && ShowLevelTouch()); }

void LevelPointerDebugger::LateUpdate()
{
    if (sprite && sprite->enabled() != LevelPointer::IsPressed) sprite->SetEnabled(LevelPointer::IsPressed);
    transform().SetPosition(LevelPointer::PressPosition);
}

HK_REGISTER_COMPONENT(LevelPointerDebugger);

} // namespace hk
