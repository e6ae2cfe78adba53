// Network reachability as the platform reports it: does the device have a network link at all.
// No request goes to any server. The desktop answer comes from the machine's interfaces; a device
// profile's "network" or an input script's `net` lines override it.
#pragma once

#include <memory>

namespace hk {

class Reachability {
public:
    virtual ~Reachability() = default;
    // The current report; cheap, called every frame.
    virtual bool IsReachable() = 0;
    // Gives the watch a chance to look again; `now` is unscaled seconds.
    virtual void Poll(double now) { (void)now; }
};

// The machine's interfaces: reachable when a link is up and running with an address that is not
// loopback. Looked at again once a second; everything funnels into the engine's Network state.
class InterfaceReachability : public Reachability {
public:
    static constexpr double PollSeconds = 1.0; // how often the interfaces are listed again

    InterfaceReachability();
    bool IsReachable() override;
    void Poll(double now) override;

    // Lists the interfaces now (getifaddrs).
    static bool AnyLinkUp();

private:
    double nextPoll = 0.0;
};

// A report that only a test changes.
class FakeReachability : public Reachability {
public:
    explicit FakeReachability(bool on) : reachable(on) {}
    bool IsReachable() override { return reachable; }
    bool reachable;
};

namespace Reachabilities {
// The report in use; the interface watch unless a test set another.
Reachability& Current();
void Set(std::unique_ptr<Reachability> reachability);
} // namespace Reachabilities

} // namespace hk
