/*
 * Runs jobs on detached threads, where all jobs started between two cancellations share one cancel
 * flag and a counter tracks those still running.
 */
#include "services/core/Workers.h"

#include <mutex>
#include <thread>

namespace hk::Workers {

namespace {
std::mutex flagMutex;
std::shared_ptr<std::atomic<bool>> currentFlag = std::make_shared<std::atomic<bool>>(false);
std::atomic<int> running{0};
} // namespace

void Run(Job job)
{
    std::shared_ptr<std::atomic<bool>> flag;
    {
        std::lock_guard lock(flagMutex);
        flag = currentFlag;
    }
    ++running;
    std::thread([job = std::move(job), flag] {
        job(*flag);
        --running;
    }).detach();
}

void CancelAll()
{
    std::lock_guard lock(flagMutex);
    currentFlag->store(true);
    // Earlier jobs hold their own pointer to the raised flag, so replacing it here affects only
    // later ones.
    currentFlag = std::make_shared<std::atomic<bool>>(false);
}

int Running() { return running.load(); }

} // namespace hk::Workers
