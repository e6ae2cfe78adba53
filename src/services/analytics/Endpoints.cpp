#include "services/analytics/Endpoints.h"

#include "engine/platform/LaunchOptions.h"

namespace hk::Endpoints {

std::string Analytics()
{
    const std::string& chosen = LaunchOptions::Current().analyticsEndpoint;
    return chosen.empty() ? std::string(HOOKLING_ANALYTICS_ENDPOINT) : chosen;
}

std::string AttributionSdkKey() { return HOOKLING_ATTRIBUTION_SDK_KEY; }

} // namespace hk::Endpoints
