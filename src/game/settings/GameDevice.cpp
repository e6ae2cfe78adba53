#include "game/settings/GameDevice.h"

#include "devtools/SRHelper.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "services/remotesettings/RemoteSettings.h"

#include <SDL.h>

namespace hk::GameDevice {

namespace {
SlowRule& CurrentRule()
{
    static SlowRule rule = DefaultRule();
    return rule;
}
} // namespace

SlowRule DefaultRule() { return {RemoteSettings::DefaultSlowDeviceRAM, RemoteSettings::DefaultSlowDeviceGPUs}; }

const SlowRule& Rule() { return CurrentRule(); }

void ApplyRule(SlowRule rule)
{
    CurrentRule() = std::move(rule);
    RuleApplied.Raise();
}

int32_t MemoryMegabytes() { return Device::Get<int32_t>("memoryMB", SDL_GetSystemRAM()); }

std::string GraphicsDeviceName()
{
    std::string name;
    if (SDL_Renderer* r = Platform::Renderer()) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r, &info) == 0 && info.name) name = info.name;
    }
    return Device::Get<std::string>("graphicsDevice", name);
}

bool IsSlow(int32_t memoryMegabytes, const std::string& graphicsDevice, const SlowRule& rule)
{
    if (memoryMegabytes < rule.slowDeviceRam) return true;
    return !graphicsDevice.empty() && rule.slowDeviceGpus.find(graphicsDevice) != std::string::npos;
}

bool IsSlow() { return IsSlow(MemoryMegabytes(), GraphicsDeviceName(), Rule()); }

void DebugLog()
{
    SRHelper::DebugLog("Device", "RAM", "is " + std::to_string(MemoryMegabytes()));
    SRHelper::DebugLog("Device", "GPU", "is " + GraphicsDeviceName());
    SRHelper::DebugLog("Device", "Status", IsSlow() ? "is slow" : "is not slow");
}

} // namespace hk::GameDevice
