// Calls handed from any thread to the main thread: a service client's notifications are posted
// here and run by the owning component's next Update, so they only ever touch state there.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace hk {

class MainThreadQueue {
public:
    // Thread-safe; the call runs at the next Drain.
    void Post(std::function<void()> call)
    {
        std::lock_guard lock(state->mutex);
        state->calls.push_back(std::move(call));
    }
    // Main thread: runs what was posted so far, in order.
    void Drain()
    {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard lock(state->mutex);
            calls.swap(state->calls);
        }
        for (auto& c : calls) c();
    }
    // A poster that stays valid after the queue's owner is gone (its calls are then dropped).
    std::function<void(std::function<void()>)> Poster() const
    {
        std::weak_ptr<State> weak = state;
        return [weak](std::function<void()> call) {
            if (auto s = weak.lock()) {
                std::lock_guard lock(s->mutex);
                s->calls.push_back(std::move(call));
            }
        };
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<std::function<void()>> calls;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace hk
