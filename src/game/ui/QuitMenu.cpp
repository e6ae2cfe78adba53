#include "game/ui/QuitMenu.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/audio/AudioManager.h"
#include "game/flow/Delay.h"
#include "game/flow/GameManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Views.h"

namespace hk {

void QuitMenu::Reflect(Fields<QuitMenu>& f)
{
    f.Method("OnYesButtonClick", &QuitMenu::OnYesButtonClick);
    f.Method("OnBackButtonClick", &QuitMenu::OnBackButtonClick);
    f.Method("BlockQuitMenu", &QuitMenu::BlockQuitMenu);
    f.Method("UnblockQuitMenu", &QuitMenu::UnblockQuitMenu);
}

void QuitMenu::Awake()
{
    instance = this;
    canvasGroup = GetComponent<CanvasGroup>();
}

void QuitMenu::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void QuitMenu::BlockQuitMenu() { if (canvasGroup) canvasGroup->SetPointerInput(false); }
void QuitMenu::UnblockQuitMenu() { if (canvasGroup) canvasGroup->SetPointerInput(true); }

void QuitMenu::Block()
{
    if (instance) instance->BlockQuitMenu();
}

void QuitMenu::Unblock(float delay)
{
    if (!instance) return;
    if (delay > 0.0f)
        instance->UnblockAfter(delay);
    else
        instance->UnblockQuitMenu();
}

Task QuitMenu::UnblockAfter(float delay)
{
    co_await Delay::RealTime(delay);
    UnblockQuitMenu();
}

void QuitMenu::OnBackButtonClick() { Back(); }
void QuitMenu::OnYesButtonClick() { Quit(); }

Task QuitMenu::Back()
{
    BlockQuitMenu();
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickAnimation();
    Views::Hide("QuitMenu", true);
    co_await Delay::HideViewAnimation();
    MainMenu::Unblock(0.0f);
    GameManager::SendEvent("BackButton");
}

// The click sound is allowed to end before the window goes.
Task QuitMenu::Quit()
{
    BlockQuitMenu();
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickSound();
    Platform::RequestQuit(0);
}

HK_REGISTER_COMPONENT(QuitMenu);

} // namespace hk
