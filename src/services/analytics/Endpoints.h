// Where the measuring services' events go: --analytics-endpoint, else the build setting
// (HOOKLING_ANALYTICS_ENDPOINT), else nowhere (they stay in the data folder's outboxes).
#pragma once

#include <string>

namespace hk::Endpoints {

// The environment variable that overrides the build's attribution key for a run, so that a
// deployment keeps its key out of the binary (and, unlike an option, out of process listings).
inline constexpr const char* AttributionSdkKeyVariable = "HOOKLING_ATTRIBUTION_SDK_KEY";

std::string Analytics();
// The attribution service's key: the environment's, else the build setting's
// (HOOKLING_ATTRIBUTION_SDK_KEY), else none. Sent with its batches as a header, and only over
// https or to the loopback address; never logged, traced or written to a file.
std::string AttributionSdkKey();
// False, with `error` naming where the key came from (never the key), when it is not empty and not
// 32 upper-case letters and digits.
bool CheckAttributionSdkKey(std::string& error);

} // namespace hk::Endpoints
