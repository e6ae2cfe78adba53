// The vase's righting torque and its break.
#include "game/objects/Vase.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioManager.h"

namespace hk {

void Vase::Awake() { body = GetComponent<Rigidbody2D>(); }

// Once per frame, like the level's other props: the torque acts in the next physics step.
void Vase::Update()
{
    if (jointBroken || !body) return;
    const float rotation = body->Rotation();
    if (rotation > 0.0f) body->AddTorque(-RightingTorque * rotation);
}

void Vase::OnJointBreak(Joint2D&)
{
    jointBroken = true;
    AudioManager::Play("Vase");
}

HK_REGISTER_COMPONENT(Vase);

} // namespace hk
