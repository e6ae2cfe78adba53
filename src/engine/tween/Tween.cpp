#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace hk {

namespace {

struct TweenState {
    uint64_t id = 0;
    const Component* owner = nullptr;
    std::shared_ptr<bool> ownerAlive; // null for tweens without owner
    int channels = 1;
    float from[Tweens::MaxChannels] = {};
    float to[Tweens::MaxChannels] = {};
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;  // within the current run
    Ease ease = Ease::Linear;
    bool unscaled = false;
    int loops = 1;         // runs in all; -1 for ever
    int run = 0;           // runs finished
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool dead = false;
    std::function<void(const float*)> apply;
    std::function<void(float*)> read;
    std::function<void()> completed;

    // Gone once destroyed, even before the end of the frame frees it (its memory is still valid then).
    bool OwnerGone() const
    {
        if (!ownerAlive) return false;
        return !*ownerAlive || owner->IsDestroyed() || owner->gameObject().IsDestroyed();
    }
};

struct TweenList {
    std::vector<std::unique_ptr<TweenState>> tweens;
    std::vector<std::unique_ptr<TweenState>> added; // started while updating: first stepped next frame
    uint64_t nextId = 1;
    bool updating = false;
};
TweenList& R()
{
    static TweenList r;
    return r;
}

TweenState* Find(uint64_t id)
{
    if (id == 0) return nullptr;
    for (auto* list : {&R().tweens, &R().added}) {
        for (auto& t : *list) {
            if (t->id == id && !t->dead) return t.get();
        }
    }
    return nullptr;
}

void ApplyAt(TweenState& t, float progress)
{
    float v[Tweens::MaxChannels];
    for (int c = 0; c < t.channels; ++c) v[c] = Lerp(t.from[c], t.to[c], progress);
    t.apply(v);
}

// Runs the completion callback; a throwing callback is reported, not allowed to stop the frame.
void Complete(TweenState& t)
{
    t.dead = true;
    if (!t.completed) return;
    auto callback = std::move(t.completed);
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween completion failed: ") + e.what());
    }
}

void Step(TweenState& t, float dt)
{
    if (t.dead) return;
    if (t.OwnerGone()) {
        t.dead = true;
        return;
    }
    if (t.delay > 0.0f) {
        t.delay -= dt;
        if (t.delay > 0.0f) return;
        dt = -t.delay; // what is left of this frame after the delay
        t.delay = 0.0f;
    }
    if (!t.started) {
        t.started = true;
        if (t.read) t.read(t.from);
    }
    t.elapsed += dt;
    while (true) {
        bool backwards = t.loopType == LoopType::Yoyo && (t.run % 2) == 1;
        if (t.duration <= 0.0f || t.elapsed >= t.duration) {
            ApplyAt(t, Evaluate(t.ease, backwards ? 0.0f : 1.0f));
            ++t.run;
            if (t.loops >= 0 && t.run >= t.loops) {
                Complete(t);
                return;
            }
            if (t.duration <= 0.0f) return; // an endless zero-length tween holds its end value
            t.elapsed -= t.duration;
            continue;
        }
        float p = t.elapsed / t.duration;
        ApplyAt(t, Evaluate(t.ease, backwards ? 1.0f - p : p));
        return;
    }
}

} // namespace

TweenHandle& TweenHandle::SetDelay(float seconds)
{
    if (TweenState* t = Find(id)) t->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease)
{
    if (TweenState* t = Find(id)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled)
{
    if (TweenState* t = Find(id)) t->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type)
{
    if (TweenState* t = Find(id)) {
        t->loops = count < 0 ? -1 : std::max(count, 1);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback)
{
    if (TweenState* t = Find(id)) t->completed = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete)
{
    TweenState* t = Find(id);
    if (!t) return;
    if (complete && !t->OwnerGone()) {
        if (!t->started && t->read) t->read(t->from);
        bool backwards = t->loopType == LoopType::Yoyo && t->loops > 0 && (t->loops % 2) == 0;
        ApplyAt(*t, Evaluate(t->ease, backwards ? 0.0f : 1.0f));
        Complete(*t);
    }
    t->dead = true;
}

bool TweenHandle::IsActive() const
{
    TweenState* t = Find(id);
    return t && !t->OwnerGone();
}

namespace Tweens {

TweenHandle Start(Component* owner, int channels, const float* from, const float* to, float duration,
                  std::function<void(const float*)> apply, std::function<void(float*)> read)
{
    auto t = std::make_unique<TweenState>();
    t->id = R().nextId++;
    t->owner = owner;
    if (owner) t->ownerAlive = owner->TaskOwnerToken();
    t->channels = std::clamp(channels, 1, MaxChannels);
    std::copy(from, from + t->channels, t->from);
    std::copy(to, to + t->channels, t->to);
    t->duration = std::max(duration, 0.0f);
    t->apply = std::move(apply);
    t->read = std::move(read);
    uint64_t id = t->id;
    (R().updating ? R().added : R().tweens).push_back(std::move(t));
    return TweenHandle(id);
}

TweenHandle Value(Component* owner, float from, float to, float duration, std::function<void(float)> apply)
{
    return Start(owner, 1, &from, &to, duration, [apply = std::move(apply)](const float* v) { apply(v[0]); });
}

TweenHandle Value(Component* owner, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> apply)
{
    float f[2] = {from.x, from.y}, t[2] = {to.x, to.y};
    return Start(owner, 2, f, t, duration, [apply = std::move(apply)](const float* v) { apply({v[0], v[1]}); });
}

TweenHandle Value(Component* owner, Color from, Color to, float duration, std::function<void(Color)> apply)
{
    float f[4] = {from.r, from.g, from.b, from.a}, t[4] = {to.r, to.g, to.b, to.a};
    return Start(owner, 4, f, t, duration, [apply = std::move(apply)](const float* v) { apply({v[0], v[1], v[2], v[3]}); });
}

TweenHandle To(Component* owner, std::function<float()> get, std::function<void(float)> set, float to, float duration)
{
    float from = 0.0f;
    return Start(owner, 1, &from, &to, duration, [set = std::move(set)](const float* v) { set(v[0]); },
                 [get = std::move(get)](float* v) { v[0] = get(); });
}

TweenHandle Scale(Component& c, Vec2 to, float duration)
{
    Transform* t = &c.transform();
    float target[2] = {to.x, to.y}, from[2] = {0, 0};
    return Start(&c, 2, from, target, duration, [t](const float* v) { t->localScale = {v[0], v[1]}; },
                 [t](float* v) { v[0] = t->localScale.x, v[1] = t->localScale.y; });
}

TweenHandle Move(Component& c, Vec2 to, float duration)
{
    Transform* t = &c.transform();
    float target[2] = {to.x, to.y}, from[2] = {0, 0};
    return Start(&c, 2, from, target, duration, [t](const float* v) { t->SetPosition({v[0], v[1]}); },
                 [t](float* v) {
                     Vec2 p = t->Position();
                     v[0] = p.x, v[1] = p.y;
                 });
}

TweenHandle Opacity(SpriteRenderer& sprite, float to, float duration)
{
    SpriteRenderer* s = &sprite;
    float from = 0.0f;
    return Start(s, 1, &from, &to, duration, [s](const float* v) { s->opacity = v[0]; },
                 [s](float* v) { v[0] = s->opacity; });
}

TweenHandle Opacity(TextRenderer& text, float to, float duration)
{
    TextRenderer* t = &text;
    float from = 0.0f;
    return Start(t, 1, &from, &to, duration, [t](const float* v) { t->opacity = v[0]; },
                 [t](float* v) { v[0] = t->opacity; });
}

TweenHandle Tint(SpriteRenderer& sprite, Color to, float duration)
{
    SpriteRenderer* s = &sprite;
    float target[4] = {to.r, to.g, to.b, to.a}, from[4] = {};
    return Start(s, 4, from, target, duration, [s](const float* v) { s->color = {v[0], v[1], v[2], v[3]}; },
                 [s](float* v) { v[0] = s->color.r, v[1] = s->color.g, v[2] = s->color.b, v[3] = s->color.a; });
}

void Update(float scaled, float unscaled)
{
    TweenList& r = R();
    r.updating = true;
    // Index loop: a completion callback may start or kill tweens (new ones wait in `added`).
    for (size_t i = 0; i < r.tweens.size(); ++i) {
        TweenState& t = *r.tweens[i];
        Step(t, t.unscaled ? unscaled : scaled);
    }
    r.updating = false;
    std::erase_if(r.tweens, [](const auto& t) { return t->dead; });
    for (auto& t : r.added) {
        if (!t->dead) r.tweens.push_back(std::move(t));
    }
    r.added.clear();
}

void KillAll(const Component* owner)
{
    for (auto* list : {&R().tweens, &R().added}) {
        for (auto& t : *list) {
            if (t->owner == owner) t->dead = true;
        }
    }
}

void KillAll()
{
    for (auto* list : {&R().tweens, &R().added}) {
        for (auto& t : *list) t->dead = true;
    }
    if (!R().updating) {
        R().tweens.clear();
        R().added.clear();
    }
}

int ActiveCount()
{
    int n = 0;
    for (auto* list : {&R().tweens, &R().added}) {
        for (auto& t : *list) n += (!t->dead && !t->OwnerGone()) ? 1 : 0;
    }
    return n;
}

} // namespace Tweens

} // namespace hk
