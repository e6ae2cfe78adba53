/*
 * Runs the start-up checks in sequence and stops at the first failure, so the error text describes
 * a single problem. The flavour is selected first; the device profile, the two command-line
 * addresses and the attribution key follow. Stopping the services later comes down to cancelling
 * their workers.
 */
#include "services/core/ServiceOptions.h"

#include "services/analytics/Endpoints.h"
#include "services/attribution/AttributionClient.h"
#include "services/core/Http.h"
#include "services/core/Workers.h"
#include "services/flavour/GameVersion.h"
#include "services/notifications/NotificationService.h"

#include "engine/platform/Device.h"

namespace hk {

bool SetUpServiceOptions(const LaunchOptions& options, std::string& error)
{
    if (!GameVersion::Select(options.flavour, error)) return false;
    if (!GameVersion::CheckProfile(error) || !OutboxAttributionClient::CheckProfile(error) ||
        !ScheduleFileNotifications::CheckProfile(error))
        return false;
    const nlohmann::json& profile = Device::Profile();
    if (profile.contains("network") && !profile["network"].is_boolean()) {
        error = "device profile: field 'network': expected true or false";
        return false;
    }
    const std::string& config = options.remoteConfig;
    // An empty value skips the check, so config[0] is read only from non-empty text; a value such
    // as /srv/a.json passes on its leading slash alone.
    if (!config.empty() && !IsAllowedUrl(config, true) && config[0] != '/') {
        error = "--remote-config '" + UrlForLog(config) + "': expected an http://, https:// or file:// URL or an absolute path";
        return false;
    }
    if (!options.analyticsEndpoint.empty() && !IsAllowedUrl(options.analyticsEndpoint, false)) {
        error = "--analytics-endpoint: expected an http:// or https:// URL";
        return false;
    }
    return Endpoints::CheckAttributionSdkKey(error);
}

void StopServiceWork() { Workers::CancelAll(); }

} // namespace hk
