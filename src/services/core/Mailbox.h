// One value handed from a worker thread to the main thread: the worker puts, the main thread polls
// once per frame and takes. What a service's completion callback delivers waits here until the
// main thread is ready for it, so no game state is ever touched off the main thread.
#pragma once

#include "engine/async/Wait.h"

#include <memory>
#include <mutex>
#include <functional>
#include <optional>

namespace hk {

template <class T>
class Mailbox {
public:
    void Put(T value)
    {
        std::lock_guard lock(state->mutex);
        state->value = std::move(value);
    }
    bool Ready() const
    {
        std::lock_guard lock(state->mutex);
        return state->value.has_value();
    }
    std::optional<T> Take()
    {
        std::lock_guard lock(state->mutex);
        return std::exchange(state->value, std::nullopt);
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::optional<T> value;
    };
    // Shared, so a copy held by a worker stays valid after the owner is gone.
    std::shared_ptr<State> state = std::make_shared<State>();
};

// A wait that ends in the first frame the mailbox holds something.
template <class T>
WaitAwaiter Arrival(const Mailbox<T>& box)
{
    return Wait::Until([box] { return box.Ready(); });
}

// A completion handler that leaves its value in the mailbox.
template <class T>
std::function<void(T)> Deliver(Mailbox<T> box)
{
    return [box](T value) mutable { box.Put(std::move(value)); };
}

} // namespace hk
