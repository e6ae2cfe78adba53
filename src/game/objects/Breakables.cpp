// Big stone, breaking bridge and brick wall.
#include "game/objects/Breakables.h"

#include "engine/camera2d/CameraController2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldChecks.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/camera/LevelCamera.h"
#include "game/input/LevelPointer.h"
#include "game/player/PlayerBody.h"
#include "game/flow/Delay.h"

namespace hk {

// --- BigStone ------------------------------------------------------------------------------------

void BigStone::Awake() { sprite = GetComponent<SpriteRenderer>(); }

void BigStone::OnCollisionEnter(const Collision2D& collision)
{
    const Rigidbody2D* player = PlayerBody::Body();
    if (done || !player || collision.rigidbody != player) return;
    done = true;
    if (sprite) Tweens::Opacity(*sprite, 0.0f, CrumbleSeconds);
    RemoveAfterCrumble();
    AudioManager::Play("Bridge");
}

Task BigStone::RemoveAfterCrumble()
{
    co_await Delay::ScaledTime(CrumbleSeconds);
    World::Destroy(&gameObject());
}

// --- BreakBridge ---------------------------------------------------------------------------------

void BreakBridge::Reflect(Fields<BreakBridge>& f)
{
    f.Field("breakJoint", &BreakBridge::breakJoint);
    f.Field("candy", &BreakBridge::candy);
}

void BreakBridge::OnJointBreak(Joint2D&)
{
    ++breaks;
    if (CameraController2D* camera = LevelCamera::CameraController(); camera && candy) camera->RemoveCameraTarget(candy);
    AudioManager::Play("Bridge");
    LevelPointer::Reset();
}

// --- BrickWall -----------------------------------------------------------------------------------

void BrickWall::Reflect(Fields<BrickWall>& f)
{
    f.Field("breakVelocity", &BrickWall::breakVelocity, Check::Finite);
    f.Field("breakVelocityPlus", &BrickWall::breakVelocityPlus, Check::Finite);
    f.Field("breakAlphaMinus", &BrickWall::breakAlphaMinus, Check::Finite);
    f.Field("breakHitNumber", &BrickWall::breakHitNumber, Check::AtLeast(1));
    f.Field("sprite", &BrickWall::sprite);
    f.Field("brickBodies", &BrickWall::brickBodies);
}

void BrickWall::OnTriggerEnter(Collider2D& other)
{
    const Rigidbody2D* hitter = other.AttachedRigidbody();
    if (!hitter || !(hitter->Velocity().x < -breakVelocity)) return;
    ++breakHitIndex;
    AudioManager::Play("Wall");
    if (breakHitIndex < breakHitNumber) {
        breakVelocity += breakVelocityPlus; // each next hit must come faster
        if (sprite) sprite->color = {1.0f, 1.0f, 1.0f, 1.0f - breakAlphaMinus * static_cast<float>(breakHitIndex)};
        return;
    }
    for (const Ref<Rigidbody2D>& brick : brickBodies) {
        if (brick) brick->SetConstraints(RigidbodyConstraints2D::None);
    }
    World::Destroy(&gameObject());
}

HK_REGISTER_COMPONENT(BigStone);
HK_REGISTER_COMPONENT(BreakBridge);
HK_REGISTER_COMPONENT(BrickWall);

} // namespace hk
