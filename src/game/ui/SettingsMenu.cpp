#include "game/ui/SettingsMenu.h"

#include "engine/core/GameObject.h"
#include "engine/loc/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraEffect.h"
#include "game/flow/GameManager.h"
#include "game/settings/GameDevice.h"
#include "game/flow/Delay.h"
#include "game/ui/GameLinks.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Views.h"

namespace hk {

// ---- SettingsMenu ----

void SettingsMenu::Reflect(Fields<SettingsMenu>& f)
{
    f.Method("OnMusicToggleClick", &SettingsMenu::OnMusicToggleClick);
    f.Method("OnSoundToggleClick", &SettingsMenu::OnSoundToggleClick);
    f.Method("OnCameraEffectToggleClick", &SettingsMenu::OnCameraEffectToggleClick);
    f.Method("OnLanguageButtonClick", &SettingsMenu::OnLanguageButtonClick);
    f.Method("OnMoreGamesButtonClick", &SettingsMenu::OnMoreGamesButtonClick);
    f.Method("OnPrivacyPolicyButtonClick", &SettingsMenu::OnPrivacyPolicyButtonClick);
    f.Method("OnAccessibilityButtonClick", &SettingsMenu::OnAccessibilityButtonClick);
    f.Method("OnBackButtonClick", &SettingsMenu::OnBackButtonClick);
    f.Method("BlockSettingsMenu", &SettingsMenu::BlockSettingsMenu);
    f.Method("UnblockSettingsMenu", &SettingsMenu::UnblockSettingsMenu);
    f.Method("UpdateToggles", &SettingsMenu::UpdateToggles);
}

void SettingsMenu::Awake()
{
    instance = this;
    canvasGroup = GetComponent<CanvasGroup>();
}

void SettingsMenu::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void SettingsMenu::BlockSettingsMenu()
{
    if (canvasGroup) canvasGroup->SetPointerInput(false);
}

void SettingsMenu::UnblockSettingsMenu()
{
    if (canvasGroup) canvasGroup->SetPointerInput(true);
}

void SettingsMenu::Block()
{
    if (instance) instance->BlockSettingsMenu();
}

void SettingsMenu::Unblock(float delay)
{
    if (!instance) return;
    if (delay > 0.0f)
        instance->UnblockAfter(delay);
    else
        instance->UnblockSettingsMenu();
}

Task SettingsMenu::UnblockAfter(float delay)
{
    co_await Delay::RealTime(delay);
    UnblockSettingsMenu();
}

void SettingsMenu::UpdateToggles()
{
    std::vector<MusicToggle*> music;
    std::vector<SoundToggle*> sound;
    std::vector<CameraEffectToggle*> effect;
    gameObject().GetComponentsInChildren(music, true);
    gameObject().GetComponentsInChildren(sound, true);
    gameObject().GetComponentsInChildren(effect, true);
    for (auto* t : music) t->UpdateToggle();
    for (auto* t : sound) t->UpdateToggle();
    for (auto* t : effect) t->UpdateToggle();
}

void SettingsMenu::OnMusicToggleClick()
{
    AudioManager::Play("ButtonClick");
    AudioManager::SetMusicEnabled(!AudioManager::MusicEnabled());
    UpdateToggles();
}

void SettingsMenu::OnSoundToggleClick()
{
    // Heard when sounds come on, silent when they go off.
    AudioManager::SetSoundEnabled(!AudioManager::SoundEnabled());
    AudioManager::Play("ButtonClick");
    UpdateToggles();
}

void SettingsMenu::OnCameraEffectToggleClick()
{
    if (GameDevice::IsSlow()) {
        AudioManager::Play("ButtonCancel");
    } else {
        AudioManager::Play("ButtonClick");
        CameraEffect::SetEffectEnabled(!CameraEffect::EffectEnabled());
    }
    UpdateToggles();
}

void SettingsMenu::OnLanguageButtonClick()
{
    AudioManager::Play("ButtonClick");
    Loc::SetNext();
}

void SettingsMenu::OnMoreGamesButtonClick()
{
    AudioManager::Play("ButtonClick");
    OpenLater(&GameLinks::OpenMoreGames);
}

void SettingsMenu::OnPrivacyPolicyButtonClick()
{
    AudioManager::Play("ButtonClick");
    OpenLater(&GameLinks::OpenPrivacyPolicy);
}

void SettingsMenu::OnAccessibilityButtonClick()
{
    AudioManager::Play("ButtonClick");
    Views::Hide("SettingsMenu", true);
    Views::Show("AccessibilityMenu", true);
}

// The click sound ends before the browser takes the foreground.
Task SettingsMenu::OpenLater(void (*open)())
{
    co_await Delay::ButtonClickSound();
    open();
}

void SettingsMenu::OnBackButtonClick() { Back(); }

Task SettingsMenu::Back()
{
    BlockSettingsMenu();
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickAnimation();
    Views::Hide("SettingsMenu", true);
    co_await Delay::HideViewAnimation();
    MainMenu::Unblock(0.0f);
    GameManager::SendEvent("BackButton");
}

// ---- MusicToggle, SoundToggle ----

void MusicToggle::Reflect(Fields<MusicToggle>& f)
{
    f.Field("toggle", &MusicToggle::toggle);
    f.Method("UpdateToggle", &MusicToggle::UpdateToggle);
}

void MusicToggle::Awake()
{
    if (!toggle) toggle = GetComponent<Toggle>();
}

void MusicToggle::UpdateToggle()
{
    if (toggle) toggle->SetIsOnWithoutNotify(AudioManager::MusicEnabled());
}

void SoundToggle::Reflect(Fields<SoundToggle>& f)
{
    f.Field("toggle", &SoundToggle::toggle);
    f.Method("UpdateToggle", &SoundToggle::UpdateToggle);
}

void SoundToggle::Awake()
{
    if (!toggle) toggle = GetComponent<Toggle>();
}

void SoundToggle::UpdateToggle()
{
    if (toggle) toggle->SetIsOnWithoutNotify(AudioManager::SoundEnabled());
}

HK_REGISTER_COMPONENT(SettingsMenu);
HK_REGISTER_COMPONENT(MusicToggle);
HK_REGISTER_COMPONENT(SoundToggle);

} // namespace hk
