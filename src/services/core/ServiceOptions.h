// The command-line and device-profile values the services read, checked once at start-up so that
// a wrong one stops the launch with an error naming it instead of failing quietly later.
#pragma once

#include "engine/platform/LaunchOptions.h"

#include <string>

namespace hk {

// Loads the flavour asset and checks --remote-config, --analytics-endpoint and the profile's
// service records. On failure `error` names the option or field.
bool SetUpServiceOptions(const LaunchOptions& options, std::string& error);

// Tells the services' background work to stop; nothing waits for it.
void StopServiceWork();

} // namespace hk
