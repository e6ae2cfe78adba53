// Network reachability as the platform (or an input script's `net` lines) reports it.
#pragma once

#include "engine/core/Event.h"

namespace hk::Network {

inline Event<bool> Changed;
inline bool reachable = true;
// Set once an input script has said whether there is a network: from then on the script alone
// decides, and the platform's own watch stops reporting.
inline bool scripted = false;

inline void Set(bool on)
{
    if (on == reachable) return;
    reachable = on;
    Changed.Raise(on);
}

// An input script's `net` line.
inline void Script(bool on)
{
    scripted = true;
    Set(on);
}

} // namespace hk::Network
