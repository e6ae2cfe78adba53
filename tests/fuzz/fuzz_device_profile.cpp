// Device profiles (--device): any bytes load as a JSON object or fail with a message.
#include "FuzzSupport.h"

#include "engine/platform/Device.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hk::fuzz::Quiet();
    std::string error;
    if (!hk::Device::Parse(hk::fuzz::Text(data, size), "fuzz.json", error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // The lookups the game makes must stand any value of any type.
    (void)hk::Device::Get<std::string>("language", "en");
    (void)hk::Device::Get<float>("dpi", 96.0f);
    (void)hk::Device::Get<int>("width", 0);
    (void)hk::Device::Get<bool>("slow", false);
    return 0;
}
