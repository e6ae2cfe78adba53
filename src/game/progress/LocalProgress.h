// Progress kept across launches: open level, switches, play time, identity, developer flags.
//
// Every value lives in the encrypted preferences store in the data folder and is mirrored in a
// cache that only writes fill: until the first write of a launch, reads go to the store. A write
// equal to the cached value does nothing; any other write stores the value and saves the whole
// store at once (atomic, flushed). Process-wide; main thread only. The LocalProgress component of
// the main scene sets the store up when created, after LevelsManager (start-up writes the open
// level through the catalogue's clamping setter).
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"
#include "engine/prefs/PrefsStore.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hk {

class LocalProgress : public Component {
public:
    // Store keys; each property below reads and writes the key of its own name.
    static constexpr const char* OpenLevelKey = "OpenLevel";
    static constexpr const char* MusicEnabledKey = "MusicEnabled";
    static constexpr const char* SoundEnabledKey = "SoundEnabled";
    static constexpr const char* CameraEffectEnabledKey = "CameraEffectEnabled";
    static constexpr const char* ConsentMenuAcceptedKey = "ConsentMenuAccepted";
    static constexpr const char* FirstOpenDataTimeKey = "FirstOpenDataTime";
    static constexpr const char* UserIdKey = "UserId";
    static constexpr const char* TotalGameTimeKey = "TotalGameTime";
    static constexpr const char* TotalAdRevenueAndTimeFromStartKey = "TotalAdRevenueAndTimeFromStart";
    static constexpr const char* DeveloperModeKey = "DeveloperMode";
    // The older layout, read by the migration only; never written or deleted.
    static constexpr const char* NewOpenLevelIndexKey = "NewOpenLevelIndex";
    static constexpr const char* NewMaxLevelPassedKey = "NewMaxLevelPassed";
    // Switches of the developer options panel: booleans, default false, key = option name.
    static constexpr std::array<const char*, 12> DeveloperOptionKeys = {
        "InternetCategoryPin", "PlayerServicesCategoryPin", "RemoteSettingsCategoryPin", "AnalyticsCategoryPin",
        "RateAppCategoryPin", "CustomDataCategoryPin", "NotificationsCategoryPin", "DevLogCategoryPin",
        "DebugButtonsOption", "ShowLevelTouchOption", "PlayerServicesDevelopmentEnvironmentOption",
        "PinMainWidgetsOption"};

    // The first level not yet passed, unclamped (default 1). Use LevelsManager::OpenLevel, which clamps.
    static int32_t OpenLevel();
    static void SetOpenLevel(int32_t level);
    static bool MusicEnabled();                     // default true
    static void SetMusicEnabled(bool on);
    static bool SoundEnabled();                     // default true
    static void SetSoundEnabled(bool on);
    static bool CameraEffectEnabled();              // default true
    static void SetCameraEffectEnabled(bool on);
    static bool ConsentMenuAccepted();              // default false
    static void SetConsentMenuAccepted(bool on);
    // UTC date and time of the first start, "yyyy-MM-dd HH:mm:ss"; absent until written.
    static std::optional<std::string> FirstOpenDataTime();
    static void SetFirstOpenDataTime(const std::string& text);
    static std::optional<std::string> UserId();     // absent until written
    static void SetUserId(const std::string& id);
    static int32_t TotalGameTime();                 // whole seconds of play over all launches, default 0
    static void SetTotalGameTime(int32_t seconds);
    // True once the play time has been counted since before the first level was passed.
    static bool TotalAdRevenueAndTimeFromStart();   // default false
    static void SetTotalAdRevenueAndTimeFromStart(bool on);
    static bool DeveloperMode();                    // default false
    static void SetDeveloperMode(bool on);

    // The developer options panel's switches, read and saved directly (no cache).
    static bool DeveloperOption(std::string_view key);
    static void SetDeveloperOption(std::string_view key, bool on);

    // Opens the store and empties the caches: what a launch does before anything reads progress.
    static void SetUpStore(const PrefsStoreDef& def);
    // The open store, or nullptr before SetUpStore (reads then give the defaults).
    static PrefsStore* Store();

    // Start-up steps, in this order after SetUpStore.
    // Writes the open level from the older layout when "OpenLevel" is not stored yet (1 on a fresh install).
    static void ParseOpenLevel();
    // A player past the first level has seen the consent menu.
    static void ParseMenuConsentAccepted();
    // A player still on the first level has had the play time counted from the start.
    static void SetTotalAdRevenueAndTimeFromStart();

    // Sets up the store in the data folder, applies --open-level, then runs the start-up steps
    // (skipped, with an error, when no catalogue with levels exists yet).
    void Awake() override;
    // The play time saved in the background reaches the disk before the game goes.
    void OnDestroy() override;
};

// --open-level N: stores open level N through the catalogue's clamping setter. Needs the catalogue
// and the store (LocalProgress::Awake calls it between the two when LaunchOptions::openLevel is not 0).
void ApplyOpenLevelOption(int32_t level);

} // namespace hk
