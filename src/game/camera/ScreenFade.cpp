#include "game/camera/ScreenFade.h"

#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelExit.h"
#include "game/flow/Delay.h"

#include <algorithm>

namespace hk {

void ScreenFade::Reflect(Fields<ScreenFade>& f)
{
    f.Field("image", &ScreenFade::image);
    f.Field("darkness", &ScreenFade::darkness);
}

void ScreenFade::OnEnable()
{
    GameManager::LevelStopped.Subscribe(this, &ScreenFade::OnLevelStopped);
    GameManager::LevelStarted.Subscribe(this, &ScreenFade::OnLevelStarted);
    Apply(alpha);
}

void ScreenFade::OnDisable()
{
    GameManager::LevelStopped.UnsubscribeOwner(this);
    GameManager::LevelStarted.UnsubscribeOwner(this);
}

void ScreenFade::OnLevelStopped() { stopPending = true; }

void ScreenFade::OnLevelStarted()
{
    stopPending = false;
    if (phase == Phase::Clear) return;
    from = alpha;
    Begin(Phase::In, 0.0f, FadeInSeconds);
}

void ScreenFade::Begin(Phase next, float wait, float length)
{
    phase = next;
    clock = 0.0f;
    delay = wait;
    seconds = length;
}

void ScreenFade::Update()
{
    if (stopPending) {
        stopPending = false;
        switch (LevelExit::CurrentReason) {
        case LevelExit::Reason::Pass:
            Begin(Phase::Out, Delay::PassLevelSeconds - PassFadeSeconds, PassFadeSeconds);
            break;
        case LevelExit::Reason::AutoRestart: Begin(Phase::Out, 0.0f, RestartFadeSeconds); break;
        // Left at once: the level is gone next frame, so the next one fades in from dark.
        case LevelExit::Reason::Restart:
        case LevelExit::Reason::Skip:
            Apply(1.0f);
            Begin(Phase::Dark, 0.0f, 0.0f);
            break;
        case LevelExit::Reason::Menu:
        case LevelExit::Reason::Undefined: break;
        }
    }
    if (phase == Phase::Clear) return;
    clock += Time::unscaledDeltaTime;
    switch (phase) {
    case Phase::Out: {
        float k = std::clamp((clock - delay) / seconds, 0.0f, 1.0f);
        Apply(Evaluate(Ease::InQuad, k));
        if (k >= 1.0f) Begin(Phase::Dark, 0.0f, 0.0f);
        break;
    }
    case Phase::Dark:
        if (clock > LongestDarkSeconds) {
            from = alpha;
            Begin(Phase::In, 0.0f, FadeInSeconds);
        }
        break;
    case Phase::In: {
        float k = std::clamp(clock / seconds, 0.0f, 1.0f);
        Apply(from * (1.0f - Evaluate(Ease::OutQuad, k)));
        if (k >= 1.0f) phase = Phase::Clear;
        break;
    }
    case Phase::Clear: break;
    }
}

void ScreenFade::Apply(float a)
{
    alpha = a;
    if (!image) return;
    image->color.a = alpha * darkness;
    // A clear fade costs nothing: the image is not drawn at all.
    image->SetEnabled(alpha > 0.0f);
}

HK_REGISTER_COMPONENT(ScreenFade);

} // namespace hk
