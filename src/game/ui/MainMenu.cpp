#include "game/ui/MainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Focus.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Delay.h"

namespace hk {

// ---- MainMenu ----

void MainMenu::Reflect(Fields<MainMenu>& f)
{
    f.Method("BlockMainMenu", &MainMenu::BlockMainMenu);
    f.Method("UnblockMainMenu", &MainMenu::UnblockMainMenu);
    f.Method("BlockScroll", &MainMenu::BlockScroll);
    f.Method("UnblockScroll", &MainMenu::UnblockScroll);
    f.Method("OnShowStarted", &MainMenu::OnShowStarted);
    f.Method("OnSettingsButtonClick", &MainMenu::OnSettingsButtonClick);
    f.Method("OnQuitButtonClick", &MainMenu::OnQuitButtonClick);
}

void MainMenu::Awake()
{
    instance = this;
    canvasGroup = GetComponent<CanvasGroup>();
    scrollRect = gameObject().GetComponentInChildren<ScrollRect>(true);
}

void MainMenu::OnEnable() { focusSubscription = Focus::Changed.Subscribe(this, &MainMenu::OnApplicationFocus); }
void MainMenu::OnDisable() { Focus::Changed.Unsubscribe(focusSubscription); }

void MainMenu::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void MainMenu::Block()
{
    if (instance) instance->BlockMainMenu();
}

void MainMenu::Unblock(float delay)
{
    if (!instance) return;
    if (delay > 0.0f)
        instance->UnblockAfter(delay);
    else
        instance->UnblockMainMenu();
}

Task MainMenu::UnblockAfter(float delay)
{
    co_await Delay::RealTime(delay);
    UnblockMainMenu();
}

void MainMenu::SetDeceleration(float rate)
{
    if (scrollRect) scrollRect->decelerationRate = rate;
}

void MainMenu::BlockMainMenu()
{
    if (canvasGroup) canvasGroup->SetPointerInput(false);
    SetDeceleration(BlockedDeceleration);
}

void MainMenu::UnblockMainMenu()
{
    if (canvasGroup) canvasGroup->SetPointerInput(true);
    SetDeceleration(FreeDeceleration);
}

void MainMenu::BlockScroll() { SetDeceleration(BlockedDeceleration); }
void MainMenu::UnblockScroll() { SetDeceleration(FreeDeceleration); }

void MainMenu::OnShowStarted()
{
    SetDeceleration(FreeDeceleration);
    ShowStarted.Raise();
}

void MainMenu::OnApplicationFocus(bool hasFocus)
{
    if (canvasGroup && canvasGroup->PointerInput()) SetDeceleration(hasFocus ? FreeDeceleration : BlockedDeceleration);
}

void MainMenu::OnSettingsButtonClick() { BlockThenSend("SettingsButton"); }
void MainMenu::OnQuitButtonClick() { BlockThenSend("QuitButton"); }

Task MainMenu::BlockThenSend(const char* eventName)
{
    BlockMainMenu();
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickAnimation();
    GameManager::SendEvent(eventName);
}

HK_REGISTER_COMPONENT(MainMenu);

} // namespace hk
