#include "game/flow/Tutorial1.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/Animation.h"
#include "game/flow/TutorialHint.h"
#include "game/input/LevelPointer.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerHook.h"
#include "game/progress/LevelsManager.h"
#include "game/flow/Delay.h"
#include "game/ui/Views.h"

namespace hk {

void Tutorial1::Reflect(Fields<Tutorial1>& f)
{
    f.Field("hint", &Tutorial1::hint);
    f.Field("hintText", &Tutorial1::hintText);
    f.Method("OnTutorialCompleted", &Tutorial1::OnTutorialCompleted);
}

void Tutorial1::Awake()
{
    instance = this;
    tutorialAnimation = GetComponent<Animation>();
    if (hint) TutorialHint::Conceal(*hint);
    if (hintText) hintText->term = HookHintTerm;
}

void Tutorial1::OnEnable() { PlayerHook::StickHitEvent.Subscribe(this, &Tutorial1::OnStickHit); }
void Tutorial1::OnDisable() { PlayerHook::StickHitEvent.UnsubscribeOwner(this); }

void Tutorial1::OnStickHit(Rigidbody2D*)
{
    if (hintShown && hintText) hintText->term = SwingHintTerm;
}

void Tutorial1::Start()
{
    if (LevelsManager::OpenLevel() != 1) {
        LevelPointer::Unpause();
        World::Destroy(&gameObject());
        return;
    }
    isPlaying = true;
    LevelPointer::Pause();
    if (tutorialAnimation) tutorialAnimation->Play();
}

void Tutorial1::OnTutorialCompleted() { ShowHint(); }

Task Tutorial1::ShowHint()
{
    if (hint) TutorialHint::Show(*this, *hint);
    co_await Delay::ScaledTime(0.9f);
    hintShown = true;
    LevelPointer::Unpause();
}

void Tutorial1::FixedUpdate()
{
    if (!hintShown || PlayerBody::Position().y <= HintHeight) return;
    if (hint) TutorialHint::Hide(*this, *hint);
    hintShown = false;
    Views::Show("GameMenu", true);
    isPlaying = false;
}

void Tutorial1::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

HK_REGISTER_COMPONENT(Tutorial1);

} // namespace hk
