#include "game/ui/AccessibilityMenu.h"

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/flow/Delay.h"
#include "game/settings/Accessibility.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/Views.h"

#include <string>

namespace hk {

HK_REGISTER_COMPONENT(AccessibilityMenu);

void AccessibilityMenu::Reflect(Fields<AccessibilityMenu>& f)
{
    f.Field("reducedMotionToggle", &AccessibilityMenu::reducedMotionToggle);
    f.Field("colourBlindToggle", &AccessibilityMenu::colourBlindToggle);
    f.Field("textSizeText", &AccessibilityMenu::textSizeText);
    f.Method("OnReducedMotionToggleClick", &AccessibilityMenu::OnReducedMotionToggleClick);
    f.Method("OnColourBlindToggleClick", &AccessibilityMenu::OnColourBlindToggleClick);
    f.Method("OnTextSizeButtonClick", &AccessibilityMenu::OnTextSizeButtonClick);
    f.Method("OnBackButtonClick", &AccessibilityMenu::OnBackButtonClick);
    f.Method("UpdateRows", &AccessibilityMenu::UpdateRows);
}

void AccessibilityMenu::UpdateRows()
{
    if (reducedMotionToggle) reducedMotionToggle->SetIsOnWithoutNotify(Accessibility::ReducedMotion());
    if (colourBlindToggle) colourBlindToggle->SetIsOnWithoutNotify(Accessibility::ColourBlindLook());
    if (textSizeText) textSizeText->SetTerm("TEXT_SIZE_PERCENT", {std::to_string(Accessibility::TextSize())});
}

void AccessibilityMenu::OnReducedMotionToggleClick()
{
    AudioManager::Play("ButtonClick");
    Accessibility::SetReducedMotion(!Accessibility::ReducedMotion());
    UpdateRows();
}

void AccessibilityMenu::OnColourBlindToggleClick()
{
    AudioManager::Play("ButtonClick");
    Accessibility::SetColourBlindLook(!Accessibility::ColourBlindLook());
    UpdateRows();
}

void AccessibilityMenu::OnTextSizeButtonClick()
{
    AudioManager::Play("ButtonClick");
    Accessibility::SetTextSize(Accessibility::NextTextSize());
    UpdateRows();
}

void AccessibilityMenu::OnBackButtonClick() { Back(); }

Task AccessibilityMenu::Back()
{
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickAnimation();
    Views::Hide("AccessibilityMenu", true);
    Views::Show("SettingsMenu", true);
}

} // namespace hk
