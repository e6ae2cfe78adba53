// Tweens: values that move from one setting to another over time with an easing curve (scale
// pops, fades, colour changes, camera speed ramps).
//
//   Tweens::Opacity(sprite, 0.0f, 0.3f).SetEase(Ease::OutQuad).OnComplete([this] { Hide(); });
//   Tweens::To(this, [this] { return speed; }, [this](float v) { speed = v; }, 5.0f, 0.5f);
//
// Every tween belongs to a component: when that component is destroyed (its level unloads) the
// tween is dropped at once, without a last value and without its completion callback, so a tween
// never reaches into freed memory. Tweens without an owner live until they end or are killed.
// Tweens advance once per frame after the frame's updates (TweenSystem), in scaled time by
// default: a pause (time scale 0) freezes them unless SetUnscaled.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace hk {

class Component;
class SpriteRenderer;
class TextRenderer;

enum class LoopType { Restart, Yoyo };

// Refers to a tween; stays valid (and inert) after the tween ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t tweenId) : id(tweenId) {}

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetUnscaled(bool unscaled = true);
    // Plays `count` times in all (-1: for ever); Yoyo plays every second run backwards.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs once after the last value was applied; never when killed or when the owner is gone.
    TweenHandle& OnComplete(std::function<void()> callback);

    // Stops it now; with `complete`, jumps to the end value and runs the completion callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t Id() const { return id; }

private:
    uint64_t id = 0;
};

namespace Tweens {

// Up to four channels of floats tweened together (float, Vec2, Color).
constexpr int MaxChannels = 4;
using Values = float[MaxChannels];

// The general form: `apply` receives the current values; `read`, when given, takes the start
// values when the tween starts (after its delay) instead of `from`.
TweenHandle Start(Component* owner, int channels, const float* from, const float* to, float duration,
                  std::function<void(const float*)> apply, std::function<void(float*)> read = nullptr);

TweenHandle Value(Component* owner, float from, float to, float duration, std::function<void(float)> apply);
TweenHandle Value(Component* owner, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> apply);
TweenHandle Value(Component* owner, Color from, Color to, float duration, std::function<void(Color)> apply);
// From the value `get` gives when the tween starts, to `to`.
TweenHandle To(Component* owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);

// Tweens of a component's own object, owned by that component.
TweenHandle Scale(Component& c, Vec2 to, float duration);          // local scale
TweenHandle Move(Component& c, Vec2 to, float duration);           // world position
TweenHandle Opacity(SpriteRenderer& sprite, float to, float duration);
TweenHandle Opacity(TextRenderer& text, float to, float duration);
TweenHandle Tint(SpriteRenderer& sprite, Color to, float duration); // the sprite's `color`

// Advances every tween; `scaled` and `unscaled` are this frame's seconds.
void Update(float scaled, float unscaled);
// Stops every tween owned by `owner` (no completion callbacks).
void KillAll(const Component* owner);
// Stops every tween (tests, shutdown).
void KillAll();
int ActiveCount();

} // namespace Tweens

} // namespace hk
