// Awaited sequences: the basic waits, nesting, errors, and sequences tied to their component.
#include "engine/async/Task.h"
#include "engine/async/Wait.h"
#include "engine/data/Registry.h"
#include "game/flow/TimeManager.h"
#include "game/flow/Delay.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

hk::Task WaitScaled(float seconds, bool& done)
{
    co_await hk::Delay::ScaledTime(seconds);
    done = true;
}

hk::Task WaitReal(float seconds, bool& done)
{
    co_await hk::Delay::RealTime(seconds);
    done = true;
}

hk::Task CountFrames(int& frames, bool& done)
{
    for (int i = 0; i < 3; ++i) {
        co_await hk::Delay::Yield();
        ++frames;
    }
    done = true;
}

hk::Task Inner(int& value)
{
    co_await hk::Delay::Yield();
    value = 7;
}

hk::Task Outer(int& value, bool& done)
{
    co_await Inner(value);
    value *= 2;
    done = true;
}

hk::Task Throws()
{
    co_await hk::Delay::Yield();
    throw std::runtime_error("boom");
}

hk::Task Catches(std::string& message)
{
    try {
        co_await Throws();
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
}

class Waiter : public hk::Component {
public:
    static inline int resumed = 0;
    static inline int unwound = 0;
    struct Guard {
        ~Guard() { ++unwound; }
    };
    int counter = 0;
    hk::Task WaitThenTouch()
    {
        Guard g;
        co_await hk::Delay::RealTime(0.5f);
        ++counter; // would write into freed memory if resumed after destruction
        ++resumed;
    }
    hk::Task ViaHelper()
    {
        co_await Helper();
        ++counter;
        ++resumed;
    }
    static hk::Task Helper() { co_await hk::Delay::RealTime(0.5f); }
    void Start() override
    {
        WaitThenTouch();
        ViaHelper();
    }
};
HK_REGISTER_COMPONENT(Waiter);

} // namespace

TEST(Delay, PausedScaledWaitStretchesWhileRealWaitCompletes)
{
    hk::test::TestWorld t;
    bool scaled = false, real = false;
    hk::TimeManager::Pause();
    WaitScaled(1.0f, scaled);
    WaitReal(1.0f, real);
    t.Run(1.1);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    hk::TimeManager::Unpause();
    t.Run(0.9);
    EXPECT_FALSE(scaled);
    t.Run(0.15);
    EXPECT_TRUE(scaled);
}

TEST(Delay, RealTimeCompletesAfterExactlyItsLengthInFrames)
{
    hk::test::TestWorld t;
    bool done = false;
    WaitReal(1.0f, done);
    t.Step(59);
    EXPECT_FALSE(done);
    t.Step(1); // 60 frames of 1/60 s: summing them must not fall short by rounding
    EXPECT_TRUE(done);
}

TEST(Delay, NamedWaitsRunOnWhileTheGameIsPaused)
{
    hk::test::TestWorld t;
    hk::TimeManager::Pause();
    bool done = false;
    [](bool& d) -> hk::Task {
        co_await hk::Delay::ButtonClickAnimation();
        d = true;
    }(done);
    t.Run(0.25);
    EXPECT_TRUE(done);
    hk::TimeManager::Unpause();
}

TEST(Delay, YieldResumesOncePerFrame)
{
    hk::test::TestWorld t;
    int frames = 0;
    bool done = false;
    CountFrames(frames, done);
    EXPECT_EQ(frames, 0);
    t.Step();
    EXPECT_EQ(frames, 1);
    t.Step(2);
    EXPECT_TRUE(done);
}

TEST(Delay, SwitchToMainThreadOnTheMainThreadDoesNotWait)
{
    hk::test::TestWorld t;
    bool done = false;
    [](bool& d) -> hk::Task {
        co_await hk::Delay::SwitchToMainThread();
        d = true;
    }(done);
    EXPECT_TRUE(done);
}

TEST(Delay, SwitchToMainThreadFromAWorkerResumesAtTheNextFrameStep)
{
    hk::test::TestWorld t;
    std::thread::id resumedOn;
    bool done = false;
    std::thread worker([&] {
        [](std::thread::id& where, bool& d) -> hk::Task {
            co_await hk::Delay::SwitchToMainThread();
            where = std::this_thread::get_id();
            d = true;
        }(resumedOn, done);
    });
    worker.join();
    EXPECT_FALSE(done);
    t.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(Task, AwaitingATaskContinuesAfterItAndPassesErrorsUp)
{
    hk::test::TestWorld t;
    int value = 0;
    bool done = false;
    Outer(value, done);
    t.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 14);

    std::string message;
    Catches(message);
    t.Step();
    EXPECT_EQ(message, "boom");
}

// The level unloads while its components wait: nothing may resume into freed memory (ASan watches).
TEST(Task, UnloadingASceneDropsTheSequencesOfItsComponents)
{
    hk::test::TestWorld t;
    t.scenes["Level1"] = nlohmann::json::parse(R"({"objects": [{"name": "W", "components": [{"type": "Waiter"}]}]})");
    Waiter::resumed = 0;
    Waiter::unwound = 0;
    t.world.LoadSceneNow("Level1");
    t.Step(2);
    EXPECT_EQ(hk::Scheduler::Get().PendingCount(), 2);
    t.world.UnloadSceneAsync(0);
    t.Step();
    t.Run(1.0);
    EXPECT_EQ(Waiter::resumed, 0);
    EXPECT_EQ(Waiter::unwound, 1); // the locals of the dropped sequence were cleaned up
    EXPECT_EQ(hk::Scheduler::Get().PendingCount(), 0);
}

TEST(Task, ALiveComponentsSequencesComplete)
{
    hk::test::TestWorld t;
    t.scenes["Level1"] = nlohmann::json::parse(R"({"objects": [{"name": "W", "components": [{"type": "Waiter"}]}]})");
    Waiter::resumed = 0;
    t.world.LoadSceneNow("Level1");
    t.Run(1.0);
    EXPECT_EQ(Waiter::resumed, 2);
}
