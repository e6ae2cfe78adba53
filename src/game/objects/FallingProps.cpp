// Anvils and the apple.
#include "game/objects/FallingProps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldChecks.h"
#include "engine/data/Project.h"
#include "engine/physics/Joint2D.h"
#include "game/audio/AudioManager.h"
#include "game/flow/Delay.h"

namespace hk {

// --- Anvils --------------------------------------------------------------------------------------

void Anvils::Reflect(Fields<Anvils>& f)
{
    f.Field("anvils", &Anvils::anvils, Check::MinSize(1));
    f.Field("times", &Anvils::times, [](const std::vector<float>& list) {
        std::string error = Check::MinSize(1)(list);
        return error.empty() ? Check::Each(Check::Finite)(list) : error;
    });
}

void Anvils::Update()
{
    // A first anvil destroyed before its time (a destroy area) has nothing left to drop.
    if (done[0] || anvils.empty() || times.empty() || !anvils[0]) return;
    times[0] -= Time::deltaTime;
    if (times[0] >= 0.0f) return;
    static const int dropLayer = Project::LayerIndex(DropLayer);
    anvils[0]->SetLayer(dropLayer);
    PlayFallSound();
    done[0] = true;
}

Task Anvils::PlayFallSound()
{
    co_await Delay::ScaledTime(FallSoundDelay);
    AudioManager::Play("AnvilFall");
}

// --- Apple ---------------------------------------------------------------------------------------

void Apple::Reflect(Fields<Apple>& f)
{
    f.Field("fallTime", &Apple::fallTime, Check::Positive);
    f.Field("fallReactionForce", &Apple::fallReactionForce, Check::NonNegative);
}

void Apple::Awake()
{
    hinge = GetComponent<HingeJoint2D>();
    fallTimer = fallTime;
    if (!hinge) Log::Error(gameObject().name + ": Apple: needs a HingeJoint2D on the same object");
}

void Apple::Update()
{
    if (fallTimer <= 0.0f || !hinge) return;
    if (hinge->ReactionForce().Length() <= fallReactionForce) return;
    fallTimer -= Time::deltaTime;
    if (fallTimer > 0.0f) return;
    hinge->SetEnabled(false);
    AudioManager::Play("AppleFail");
}

HK_REGISTER_COMPONENT(Anvils);
HK_REGISTER_COMPONENT(Apple);

} // namespace hk
