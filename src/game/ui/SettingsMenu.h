// The settings menu ("SettingsMenu"): switches for music, sounds and the screen filter, the
// language button, links to outside pages, the hidden developer button and the back button.
// MusicToggle and SoundToggle keep their switch's picture in step with the stored setting; the
// screen filter's switch has CameraEffectToggle.
//
// A switch's own flip only moves its picture; the handler changes the setting and the switch is
// then set back to what the setting says, so a refused change (the filter on a slow device) shows
// as no change at all.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class CanvasGroup;
class Toggle;

class SettingsMenu : public Component {
public:
    static inline SettingsMenu* instance = nullptr;

    void OnMusicToggleClick();
    void OnSoundToggleClick();
    void OnCameraEffectToggleClick();
    void OnLanguageButtonClick();
    void OnMoreGamesButtonClick();
    void OnPrivacyPolicyButtonClick();
    // Opens the accessibility menu in place of this one.
    void OnAccessibilityButtonClick();
    void OnBackButtonClick();

    void BlockSettingsMenu();
    void UnblockSettingsMenu();
    static void Block();
    // After `delay` seconds of unscaled time when positive.
    static void Unblock(float delay);

    static void Reflect(Fields<SettingsMenu>& f);
    void Awake() override;
    void OnDestroy() override;

private:
    Task Back();
    Task OpenLater(void (*open)());
    Task UnblockAfter(float delay);
    // Every switch of the menu shows its setting again.
    void UpdateToggles();

    CanvasGroup* canvasGroup = nullptr;
};

// Mirrors the stored music switch into its toggle.
class MusicToggle : public Component {
public:
    Toggle* toggle = nullptr;
    void UpdateToggle();
    static void Reflect(Fields<MusicToggle>& f);
    void Awake() override;
    void OnEnable() override { UpdateToggle(); }
};

// Mirrors the stored sound switch into its toggle.
class SoundToggle : public Component {
public:
    Toggle* toggle = nullptr;
    void UpdateToggle();
    static void Reflect(Fields<SoundToggle>& f);
    void Awake() override;
    void OnEnable() override { UpdateToggle(); }
};

} // namespace hk
