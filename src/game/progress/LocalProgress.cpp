// Progress kept across launches: open level, switches, play time, identity, developer flags.
#include "game/progress/LocalProgress.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LaunchOptions.h"
#include "game/progress/LevelsManager.h"

#include <type_traits>

namespace hk {

HK_REGISTER_COMPONENT(LocalProgress);

namespace {

constexpr int32_t DefaultOpenLevel = 1;
constexpr int32_t DefaultOldOpenLevelIndex = 1;

std::unique_ptr<PrefsStore> store;
bool warnedNoStore = false;

// One progress key with its default and its write-filled cache.
template <class T>
struct Cached {
    const char* key;
    T fallback;
    std::optional<T> cache;
};

// Texts default to absent, so their cache and their value are both optional.
struct CachedText {
    const char* key;
    std::optional<std::string> cache;
};

Cached<int32_t> openLevel{LocalProgress::OpenLevelKey, DefaultOpenLevel, {}};
Cached<bool> musicEnabled{LocalProgress::MusicEnabledKey, true, {}};
Cached<bool> soundEnabled{LocalProgress::SoundEnabledKey, true, {}};
Cached<bool> cameraEffectEnabled{LocalProgress::CameraEffectEnabledKey, true, {}};
Cached<bool> consentMenuAccepted{LocalProgress::ConsentMenuAcceptedKey, false, {}};
CachedText firstOpenDataTime{LocalProgress::FirstOpenDataTimeKey, {}};
CachedText userId{LocalProgress::UserIdKey, {}};
Cached<int32_t> totalGameTime{LocalProgress::TotalGameTimeKey, 0, {}};
Cached<bool> totalAdRevenueAndTimeFromStart{LocalProgress::TotalAdRevenueAndTimeFromStartKey, false, {}};
Cached<bool> developerMode{LocalProgress::DeveloperModeKey, false, {}};

void ClearCaches()
{
    openLevel.cache.reset();
    musicEnabled.cache.reset();
    soundEnabled.cache.reset();
    cameraEffectEnabled.cache.reset();
    consentMenuAccepted.cache.reset();
    firstOpenDataTime.cache.reset();
    userId.cache.reset();
    totalGameTime.cache.reset();
    totalAdRevenueAndTimeFromStart.cache.reset();
    developerMode.cache.reset();
}

template <class T>
std::optional<T> FindStored(const char* key)
{
    if (!store)
        return std::nullopt;
    if constexpr (std::is_same_v<T, int32_t>)
        return store->FindInt(key);
    else
        return store->FindBool(key);
}

void PutStored(const char* key, int32_t value) { store->SetInt(key, value); }
void PutStored(const char* key, bool value) { store->SetBool(key, value); }
void PutStored(const char* key, const std::string& value) { store->SetText(key, value); }

// Without a store (tools, tests of other families) values live in the cache for this run only.
// In the background: a value written every second (the play time), whose disk flushes would
// otherwise stall a frame a second.
enum class SaveWay { Now, Background };

template <class V>
void StoreAndSave(const char* key, const V& value, SaveWay way = SaveWay::Now)
{
    if (!store) {
        if (!warnedNoStore)
            Log::Warn(Str("LocalProgress: no preferences store is set up; ", key, " is not saved"));
        warnedNoStore = true;
        return;
    }
    PutStored(key, value);
    if (way == SaveWay::Background)
        store->SaveInBackground();
    else
        store->Save();
}

template <class T>
T Read(const Cached<T>& cell)
{
    if (cell.cache)
        return *cell.cache;
    return FindStored<T>(cell.key).value_or(cell.fallback);
}

template <class T>
void Write(Cached<T>& cell, T value, SaveWay way = SaveWay::Now)
{
    if (cell.cache && *cell.cache == value)
        return;
    cell.cache = value;
    StoreAndSave(cell.key, value, way);
}

std::optional<std::string> Read(const CachedText& cell)
{
    if (cell.cache)
        return cell.cache;
    return store ? store->FindText(cell.key) : std::nullopt;
}

void Write(CachedText& cell, const std::string& value)
{
    if (cell.cache && *cell.cache == value)
        return;
    cell.cache = value;
    StoreAndSave(cell.key, value);
}

} // namespace

int32_t LocalProgress::OpenLevel() { return Read(openLevel); }
void LocalProgress::SetOpenLevel(int32_t level) { Write(openLevel, level); }
bool LocalProgress::MusicEnabled() { return Read(musicEnabled); }
void LocalProgress::SetMusicEnabled(bool on) { Write(musicEnabled, on); }
bool LocalProgress::SoundEnabled() { return Read(soundEnabled); }
void LocalProgress::SetSoundEnabled(bool on) { Write(soundEnabled, on); }
bool LocalProgress::CameraEffectEnabled() { return Read(cameraEffectEnabled); }
void LocalProgress::SetCameraEffectEnabled(bool on) { Write(cameraEffectEnabled, on); }
bool LocalProgress::ConsentMenuAccepted() { return Read(consentMenuAccepted); }
void LocalProgress::SetConsentMenuAccepted(bool on) { Write(consentMenuAccepted, on); }
std::optional<std::string> LocalProgress::FirstOpenDataTime() { return Read(firstOpenDataTime); }
void LocalProgress::SetFirstOpenDataTime(const std::string& text) { Write(firstOpenDataTime, text); }
std::optional<std::string> LocalProgress::UserId() { return Read(userId); }
void LocalProgress::SetUserId(const std::string& id) { Write(userId, id); }
int32_t LocalProgress::TotalGameTime() { return Read(totalGameTime); }
void LocalProgress::SetTotalGameTime(int32_t seconds) { Write(totalGameTime, seconds, SaveWay::Background); }
bool LocalProgress::TotalAdRevenueAndTimeFromStart() { return Read(totalAdRevenueAndTimeFromStart); }
void LocalProgress::SetTotalAdRevenueAndTimeFromStart(bool on) { Write(totalAdRevenueAndTimeFromStart, on); }
bool LocalProgress::DeveloperMode() { return Read(developerMode); }
void LocalProgress::SetDeveloperMode(bool on) { Write(developerMode, on); }

bool LocalProgress::DeveloperOption(std::string_view key) { return store && store->GetBool(key, false); }

void LocalProgress::SetDeveloperOption(std::string_view key, bool on)
{
    StoreAndSave(std::string(key).c_str(), on);
}

void LocalProgress::SetUpStore(const PrefsStoreDef& def)
{
    store = std::make_unique<PrefsStore>(def);
    ClearCaches();
    warnedNoStore = false;
}

PrefsStore* LocalProgress::Store() { return store.get(); }

void LocalProgress::ParseOpenLevel()
{
    if (store && store->FindInt(OpenLevelKey))
        return;
    int32_t oldIndex = store ? store->GetInt(NewOpenLevelIndexKey, DefaultOldOpenLevelIndex) : DefaultOldOpenLevelIndex;
    bool oldMaxPassed = store && store->GetBool(NewMaxLevelPassedKey, false);
    LevelsManager::SetOpenLevel(oldIndex + (oldMaxPassed ? 1 : 0));
}

void LocalProgress::ParseMenuConsentAccepted()
{
    if (OpenLevel() >= 2)
        SetConsentMenuAccepted(true);
}

void LocalProgress::SetTotalAdRevenueAndTimeFromStart()
{
    if (OpenLevel() == 1)
        SetTotalAdRevenueAndTimeFromStart(true);
}

void LocalProgress::Awake()
{
    SetUpStore(PrefsStoreDef{DataFolder::File(PrefsFileName)});
    // Clamping against no levels would turn an older layout's progress into level 1, for good.
    int32_t optionLevel = LaunchOptions::Current().openLevel;
    if (LevelsManager::MaxLevel() < 1) {
        Log::Error(Str("LocalProgress: no LevelsManager with levels was created before it; start-up steps skipped",
                       optionLevel != 0 ? Str(" and --open-level ", optionLevel, " not applied") : std::string()));
        return;
    }
    if (optionLevel != 0)
        ApplyOpenLevelOption(optionLevel);
    ParseOpenLevel();
    ParseMenuConsentAccepted();
    SetTotalAdRevenueAndTimeFromStart();
}

void LocalProgress::OnDestroy()
{
    if (store)
        store->FinishBackgroundSave();
}

void ApplyOpenLevelOption(int32_t level) { LevelsManager::SetOpenLevel(level); }

} // namespace hk
