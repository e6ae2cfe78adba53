// The cannon ball, the jumping case and the rolling tyre.
#include "game/objects/Launches.h"

#include "engine/camera2d/CameraController2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioManager.h"
#include "game/camera/LevelCamera.h"
#include "game/objects/Candy.h"
#include "game/player/PlayerEyes.h"

namespace hk {

// --- CannonBall ----------------------------------------------------------------------------------

void CannonBall::Reflect(Fields<CannonBall>& f) { f.Field("body", &CannonBall::body); }

// The target list is emptied first, so whatever the level camera followed before no longer pulls
// on it. Without a level camera nothing is set up, yet Update still watches the ball.
void CannonBall::Start()
{
    CameraController2D* camera = LevelCamera::CameraController();
    if (!camera) return;
    camera->RemoveAllCameraTargets();
    camera->AddCameraTarget(&gameObject(), 1.0f, 1.0f);
}

void CannonBall::Update()
{
    // The test is strict and ignores direction: a ball at exactly 1.0 still waits. A null `body`
    // keeps it waiting too, without setting `done`.
    if (done || !body || body->Velocity().Length() <= FiredSpeed) return;
    // Read again: the level camera may have gone since start.
    if (CameraController2D* camera = LevelCamera::CameraController()) {
        camera->RemoveCameraTarget(&gameObject());
        // With no candy the ball's target is still removed and none is added in its place.
        if (Candy* candy = Candy::Instance()) camera->AddCameraTarget(&candy->gameObject(), 1.0f, 1.0f);
    }
    AudioManager::Play("Cannon");
    done = true;
}

// --- CaseWood ------------------------------------------------------------------------------------

void CaseWood::Start()
{
    body = GetComponent<Rigidbody2D>();
    GameObject* player = FindObjectNamed("PlayerBody");
    playerBody = player ? player->GetComponent<Rigidbody2D>() : nullptr;
}

void CaseWood::OnCollisionEnter(const Collision2D& collision)
{
    // `playerBody` is tested for null before the comparison, since a contact whose `rigidbody` is
    // null would otherwise equal it.
    if (done || !body || !playerBody || collision.rigidbody != playerBody) return;
    // Right of the line a touch changes nothing, and the case waits for the next one.
    if (body->Position().x >= ArmedBelowX) return;
    // Multiplying by mass makes the change of velocity the same for any case: at mass 2 the
    // impulse is (-14, 14) and the case gains (-7, 7), on top of the velocity it had.
    body->AddForce(JumpVelocity * body->Mass(), ForceMode2D::Impulse);
    done = true;
}

// --- Tire ----------------------------------------------------------------------------------------

void Tire::Reflect(Fields<Tire>& f) { f.Field("body", &Tire::body); }

void Tire::Start()
{
    if (!body) return;
    body->SetVelocity(StartVelocity);
    body->SetAngularVelocity(StartAngularVelocity);
}

HK_REGISTER_COMPONENT(CannonBall);
HK_REGISTER_COMPONENT(CaseWood);
HK_REGISTER_COMPONENT(Tire);

} // namespace hk
