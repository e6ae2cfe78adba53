// Where the measuring services' events go: --analytics-endpoint, else the build setting
// (HOOKLING_ANALYTICS_ENDPOINT), else nowhere (they stay in the data folder's outboxes).
#pragma once

#include <string>

namespace hk::Endpoints {

std::string Analytics();
// The attribution service's key (build setting HOOKLING_ATTRIBUTION_SDK_KEY): sent with its
// batches as a header, never logged, traced or written to a file.
std::string AttributionSdkKey();

} // namespace hk::Endpoints
