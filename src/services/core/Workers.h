// Background work of the services: each job runs on a detached thread that owns what it uses, so
// neither a frame nor quitting ever waits for the network. At shutdown the jobs are told to stop
// (their transfers abort at the next progress check) and left to end on their own.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace hk::Workers {

using Job = std::function<void(const std::atomic<bool>& cancel)>;

// Starts `job` on its own thread. Jobs started after CancelAll get a fresh, unraised flag.
void Run(Job job);
// Raises the cancel flag of every job started so far.
void CancelAll();
// Jobs that have not finished yet (tests).
int Running();

} // namespace hk::Workers
