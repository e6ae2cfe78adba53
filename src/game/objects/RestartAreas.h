// Restart areas: triggers that lose the level ("LevelAutoRestarted") when the wrong body falls in,
// a rival or the big candy gets ahead of the player, or the player fails to arrive in time; and
// Coach, the funicular cabin that holds such a timed area until the hook touches it.
//
// The delayed areas send after `delay` seconds of scaled time, so a pause holds the count. Each
// acts once per level (`done`); a restart reloads the scene, which makes them anew. While a
// component is disabled it ignores what enters.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/data/Registry.h"

#include <functional>

namespace hk {

class Collider2D;
class HingeJoint2D;
class Rigidbody2D;
struct Collision2D;

// The delayed RestartLevel call the delayed areas share. Disabling the owner cancels it;
// destroying the owner drops it.
class RestartTimer {
public:
    void Schedule(Component& owner, float delaySeconds, std::function<void()> restart);
    void Cancel() { ++cancels; }

private:
    static Task Run(float delaySeconds, RestartTimer& timer, std::function<void()> restart);
    int cancels = 0; // a scheduled call fires only if no Cancel came after it
};

// Sends "LevelAutoRestarted".
void SendLevelAutoRestarted();

// The rule of every delayed area: the first entry it watches for is judged once; when it means
// the level is lost, RestartLevel follows `delay` seconds of scaled time later. Either way the area
// is then spent. Each area says only which entry it watches for and when that entry loses.
template <class Area>
class DelayedRestartArea : public Component {
public:
    float delay = 0.0f; // seconds of scaled time

    void RestartLevel() { SendLevelAutoRestarted(); }
    bool Done() const { return done; }
    void OnDisable() override { timer.Cancel(); }

protected:
    static void ReflectDelay(Fields<Area>& f)
    {
        f.Field("delay", &Area::delay);
        f.Method("RestartLevel", &Area::RestartLevel);
    }
    // Whether this area still listens to what enters.
    bool Listening() const { return !done && IsActiveAndEnabled(); }
    void Judge(bool lost)
    {
        if (lost) timer.Schedule(*this, delay, [this] { static_cast<Area*>(this)->RestartLevel(); });
        done = true;
    }

private:
    RestartTimer timer;
    bool done = false;
};

// The player's body falls in.
class RestartArea : public DelayedRestartArea<RestartArea> {
public:
    static void Reflect(Fields<RestartArea>& f) { ReflectDelay(f); }
    void OnTriggerEnter(Collider2D& other) override;
};

// Anything falls in.
class RestartAreaAnyBody : public DelayedRestartArea<RestartAreaAnyBody> {
public:
    static void Reflect(Fields<RestartAreaAnyBody>& f) { ReflectDelay(f); }
    void OnTriggerEnter(Collider2D& other) override;
};

// A given body falls in (attached body of the entering collider).
class RestartAreaBody : public DelayedRestartArea<RestartAreaBody> {
public:
    Ref<Rigidbody2D> body;

    static void Reflect(Fields<RestartAreaBody>& f);
    void OnTriggerEnter(Collider2D& other) override;
};

// The rival reaches the area: lost if the player is then farther from the candy than the rival.
// Judged once, at the rival's first entry.
class RestartAreaBear : public DelayedRestartArea<RestartAreaBear> {
public:
    Ref<Rigidbody2D> body; // the rival's body

    static void Reflect(Fields<RestartAreaBear>& f);
    void OnTriggerEnter(Collider2D& other) override;
};

// The big candy reaches the area: lost if it has rolled past the player (player x less than its x).
// Judged once, at the big candy's first entry.
class RestartAreaBigCandy : public DelayedRestartArea<RestartAreaBigCandy> {
public:
    Ref<Rigidbody2D> bigCandyBody;

    static void Reflect(Fields<RestartAreaBigCandy>& f);
    void OnTriggerEnter(Collider2D& other) override;
};

// The player must reach this area within `noEnterTime` seconds of scaled time, counted while the
// area is not paused; once the player is in, the area is spent.
class RestartAreaNoEnter : public Component {
public:
    float noEnterTime = 0.0f; // seconds of scaled time

    static void Reflect(Fields<RestartAreaNoEnter>& f);
    void RestartLevel() { SendLevelAutoRestarted(); }
    // Paused, the area neither counts nor notices the player (Coach holds it so).
    void SetPause(bool value) { paused = value; }
    // SetPause(true) and SetPause(false) for authored data, which calls methods without arguments.
    void Pause() { SetPause(true); }
    void Unpause() { SetPause(false); }
    bool IsEntered() const { return isEntered; }
    bool Done() const { return done; }
    float Elapsed() const { return noEnterTimer; }

    void OnTriggerEnter(Collider2D& other) override;
    void Update() override;

private:
    float noEnterTimer = 0.0f; // seconds counted so far
    bool isEntered = false;
    bool done = false;
    bool paused = false;
};

// A funicular cabin: keeps its RestartAreaNoEnter paused until the hook hits the cabin, then lets
// it go downhill (its wheel hinges off) and starts the area's count.
class Coach : public Component {
public:
    HingeJoint2D* wheelJoint1 = nullptr;
    HingeJoint2D* wheelJoint2 = nullptr;
    Ref<RestartAreaNoEnter> restartArea;

    static void Reflect(Fields<Coach>& f);
    bool Done() const { return done; }

    void Awake() override;
    void OnCollisionEnter(const Collision2D& collision) override;

private:
    bool done = false;
};

} // namespace hk
