/*
 * Picks the endpoint and the attribution key afresh on each call, the run's own setting before the
 * build's, and checks the key's form without putting the key in the message.
 */
#include "services/analytics/Endpoints.h"

#include "engine/platform/LaunchOptions.h"

#include <algorithm>
#include <cstdlib>

namespace hk::Endpoints {

namespace {
constexpr size_t SdkKeyLength = 32;

const char* KeyFromEnvironment() { return std::getenv(AttributionSdkKeyVariable); }
} // namespace

std::string Analytics()
{
    const std::string& chosen = LaunchOptions::Current().analyticsEndpoint;
    return chosen.empty() ? std::string(HOOKLING_ANALYTICS_ENDPOINT) : chosen;
}

std::string AttributionSdkKey()
{
    const char* fromEnvironment = KeyFromEnvironment();
    // A variable that is set but empty counts as unset, so it does not switch off a key given by
    // the build.
    return fromEnvironment && *fromEnvironment ? std::string(fromEnvironment) : std::string(HOOKLING_ATTRIBUTION_SDK_KEY);
}

bool CheckAttributionSdkKey(std::string& error)
{
    std::string key = AttributionSdkKey();
    bool wellFormed = key.size() == SdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    // Having no key is accepted, and error is then left as it was; a key of 31 characters fails by
    // its length alone.
    if (key.empty() || wellFormed) return true;
    const char* fromEnvironment = KeyFromEnvironment();
    error = std::string(fromEnvironment && *fromEnvironment ? AttributionSdkKeyVariable : "the build's attribution key") +
            ": expected 32 upper-case letters and digits";
    return false;
}

} // namespace hk::Endpoints
