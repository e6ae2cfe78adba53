#include "game/flow/TutorialHint.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace hk::TutorialHint {

namespace {

void ScaleTo(Component& owner, GameObject& hint, float to, float seconds, Ease ease)
{
    Transform* t = &hint.transform;
    const float from[2] = {t->localScale.x, t->localScale.y};
    const float target[2] = {to, to};
    Tweens::Start(&owner, 2, from, target, seconds, [t](const float* v) { t->localScale = {v[0], v[1]}; })
        .SetEase(ease);
}

void FadeTo(GameObject& hint, float to, float seconds, float delay)
{
    std::vector<SpriteRenderer*> sprites;
    hint.GetComponentsInChildren(sprites, true);
    for (SpriteRenderer* s : sprites) Tweens::Opacity(*s, to, seconds).SetDelay(delay);
    std::vector<TextRenderer*> texts;
    hint.GetComponentsInChildren(texts, true);
    for (TextRenderer* t : texts) Tweens::Opacity(*t, to, seconds).SetDelay(delay);
}

} // namespace

void Conceal(GameObject& hint)
{
    hint.transform.localScale = {0.0f, 0.0f};
    std::vector<SpriteRenderer*> sprites;
    hint.GetComponentsInChildren(sprites, true);
    for (SpriteRenderer* s : sprites) s->opacity = 0.0f;
    std::vector<TextRenderer*> texts;
    hint.GetComponentsInChildren(texts, true);
    for (TextRenderer* t : texts) t->opacity = 0.0f;
}

void Show(Component& owner, GameObject& hint)
{
    ScaleTo(owner, hint, 1.0f, 0.9f, Ease::OutBack);
    FadeTo(hint, 1.0f, 0.3f, 0.0f);
}

void Hide(Component& owner, GameObject& hint)
{
    ScaleTo(owner, hint, 0.0f, 0.6f, Ease::InBack);
    FadeTo(hint, 0.0f, 0.2f, 0.4f);
}

} // namespace hk::TutorialHint
