// The remote settings' answer: any body is accepted against the game's schema or refused with a
// reason; accepted values read back through the typed lookups.
#include "FuzzSupport.h"

#include "services/remotesettings/RemoteConfig.h"
#include "services/remotesettings/RemoteSettings.h"

#include <cstdlib>

namespace {

struct Probe : hk::RemoteConfig {
    void SetFetchCompleted(Completed) override {}
    void FetchConfigs(const hk::ConfigAttributes&, const hk::ConfigAttributes&) override {}
    std::string Take(const std::string& body) { return Accept(body, hk::RemoteSettings::Schema(), *store); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hk::fuzz::Quiet();
    Probe probe;
    std::string why = probe.Take(hk::fuzz::Text(data, size));
    for (const auto& [key, kind] : hk::RemoteSettings::Schema()) {
        switch (kind) {
        case hk::ConfigValueKind::Integer: (void)probe.GetInt(key, 0); break;
        case hk::ConfigValueKind::Float: (void)probe.GetFloat(key, 0.0f); break;
        case hk::ConfigValueKind::Text: (void)probe.GetString(key, ""); break;
        }
    }
    return 0;
}
