/*
 * Answers whether the device has a network link, from the profile's fixed value or else from the
 * interface list. The constructor and Poll write the answer to the Network state and IsReachable
 * reads it back, so the frequent call never lists interfaces.
 */
#include "services/connectivity/Reachability.h"

#include "engine/platform/Device.h"
#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace hk {

namespace {
constexpr const char* NetworkKey = "network"; // device profile: true or false, fixed for the run

// The profile's fixed answer, if it gives one.
std::optional<bool> ProfileAnswer()
{
    const nlohmann::json& p = Device::Profile();
    auto it = p.find(NetworkKey);
    // A value that is not a boolean counts as no answer, like a missing one.
    if (it == p.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

std::unique_ptr<Reachability>& ReachabilitySlot()
{
    static std::unique_ptr<Reachability> current;
    return current;
}
} // namespace

bool InterfaceReachability::AnyLinkUp()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // Entries may come without an address, so this test must precede the read of sa_family.
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        if (a->ifa_flags & IFF_LOOPBACK) continue;
        int family = a->ifa_addr->sa_family;
        // An interface that is up but has no IPv4 or IPv6 address does not count.
        if (family == AF_INET || family == AF_INET6) up = true;
    }
    freeifaddrs(list);
    return up;
}

InterfaceReachability::InterfaceReachability()
{
    if (Network::scripted) return;
    std::optional<bool> fixed = ProfileAnswer();
    Network::Set(fixed ? *fixed : AnyLinkUp());
}

bool InterfaceReachability::IsReachable() { return Network::reachable; }

void InterfaceReachability::Poll(double now)
{
    if (now < nextPoll || Network::scripted || ProfileAnswer()) return;
    // A look at 12.3 s sets the next to 13.3 s; calls in between return at once.
    nextPoll = now + PollSeconds;
    Network::Set(AnyLinkUp());
}

namespace Reachabilities {
Reachability& Current()
{
    if (!ReachabilitySlot()) ReachabilitySlot() = std::make_unique<InterfaceReachability>();
    return *ReachabilitySlot();
}
void Set(std::unique_ptr<Reachability> reachability) { ReachabilitySlot() = std::move(reachability); }
} // namespace Reachabilities

} // namespace hk
