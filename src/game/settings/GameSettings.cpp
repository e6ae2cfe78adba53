#include "game/settings/GameSettings.h"

#include "devtools/SRHelper.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FramePacing.h"
#include "engine/ui/Text.h"
#include "game/flow/Session.h"
#include "game/progress/LocalProgress.h"
#include "game/settings/Accessibility.h"
#include "game/settings/GameDevice.h"

#include <SDL.h>
#include <cmath>

namespace hk {

namespace {

constexpr int32_t BaseFrameRate = 60;
constexpr int32_t MaxOwnRate = 118; // panels up to this rate run at their own rate
constexpr int Divisors[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};

// A profile value that is there but not a whole number in range is named, and the real device's
// value is used instead.
void CheckProfileInteger(const char* key, long long low, long long high)
{
    const nlohmann::json& p = Device::Profile();
    auto it = p.find(key);
    if (it == p.end() || it->is_null()) return;
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high)
        Log::Error(std::string("device profile: \"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high) + " (got " + it->dump() + "); the real device's value is used");
}

} // namespace

void GameSettings::Reflect(Fields<GameSettings>& f) { f.Method("SetTargetFrameRate", &GameSettings::SetTargetFrameRate); }

std::string GameSettings::Version() { return HOOKLING_VERSION; }
std::string GameSettings::MinorVersion() { return Version().substr(0, 4); }

int32_t GameSettings::GetTargetFrameRate(int32_t r)
{
    if (r <= BaseFrameRate + 1 || r % BaseFrameRate == 0 || (r - 1) % BaseFrameRate == 0 || (r + 1) % BaseFrameRate == 0)
        return BaseFrameRate;
    if (r < MaxOwnRate + 1) return r;
    for (int d : Divisors) {
        // Single-precision quotient, halves to the even neighbour (the current rounding mode).
        const float quotient = static_cast<float>(r) / static_cast<float>(d);
        const auto rounded = static_cast<int32_t>(std::nearbyint(quotient));
        if (rounded >= BaseFrameRate) return rounded;
    }
    return BaseFrameRate;
}

int32_t GameSettings::ScreenRefreshRate()
{
    const nlohmann::json& p = Device::Profile();
    if (auto it = p.find("refreshRate"); it != p.end() && it->is_number_integer() && it->get<long long>() >= 0 &&
                                          it->get<long long>() <= 1000)
        return it->get<int32_t>();
    return FramePacing::DisplayRefreshRate();
}

void GameSettings::Awake()
{
    CheckProfileInteger("refreshRate", 0, 1000);
    CheckProfileInteger("memoryMB", 0, 1 << 30);
    // The player watches without touching the screen while a level swings: it must not dim.
    SDL_DisableScreenSaver();
    SetTargetFrameRate();
    // The store is open by now (LocalProgress comes first): texts are laid out at the player's size.
    Accessibility::Apply();
    resumedSubscription = Session::Resumed.Subscribe(this, &GameSettings::SetTargetFrameRate);
}

void GameSettings::OnDestroy() { Session::Resumed.Unsubscribe(resumedSubscription); }

void GameSettings::SetTargetFrameRate()
{
    initialScreenRefreshRate = ScreenRefreshRate();
    initialTargetFrameRate = FramePacing::TargetFrameRate();
    calculatedTargetFrameRate = GetTargetFrameRate(initialScreenRefreshRate);
    FramePacing::SetTargetFrameRate(calculatedTargetFrameRate);
}

void GameSettings::Update()
{
    if (logged) return;
    logged = true;
    SRHelper::DebugLog("Device", "ID", Device::Get<std::string>("deviceId", LocalProgress::UserId().value_or("unknown")));
    SRHelper::DebugLog("FPS", "Initial",
                       "refresh rate " + std::to_string(initialScreenRefreshRate) + " Hz, target " + std::to_string(initialTargetFrameRate));
    SRHelper::DebugLog("FPS", "Calculated", "target " + std::to_string(calculatedTargetFrameRate) +
                                                (FramePacing::VsyncPaces() ? " (vsync)" : " (paced by the game)"));
    SRHelper::DebugLog("FPS", "Adjusted", "refresh rate " + std::to_string(ScreenRefreshRate()) + " Hz, target " +
                                              std::to_string(FramePacing::TargetFrameRate()));
}

void VersionText::Awake()
{
    if (Text* text = GetComponent<Text>()) text->SetText("v" + GameSettings::Version());
}

HK_REGISTER_COMPONENT(GameSettings);
HK_REGISTER_COMPONENT(VersionText);

} // namespace hk
