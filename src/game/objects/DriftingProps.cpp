// Balloon, bird, balloon basket and the big wooden ball.
#include "game/objects/DriftingProps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldChecks.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/objects/OwnBody.h"

#include <cmath>

namespace hk {

namespace {

// Where a swinging body stands at `angle`: `side` +1 swings to the left of the centre first
// (the bird), -1 to the right (the balloon).
Vec2 SwingPoint(Vec2 center, float radius, float angle, float side)
{
    return {center.x + side * radius * std::cos(angle), center.y};
}

} // namespace

// --- Balloon -------------------------------------------------------------------------------------

void Balloon::Reflect(Fields<Balloon>& f)
{
    f.Field("angularVelocity", &Balloon::angularVelocity, Check::Finite);
    f.Field("radius", &Balloon::radius, Check::Finite);
}

void Balloon::Awake() { body = OwnBody(*this); }

void Balloon::Start()
{
    if (body) center = body->Position() + Vec2{radius, 0.0f};
}

void Balloon::Update()
{
    if (!body) return;
    // The angle only grows: wrap it so a long level keeps its precision.
    angle = std::remainder(angle + angularVelocity * Time::deltaTime, 2.0f * Pi);
    body->MovePosition(SwingPoint(center, radius, angle, -1.0f));
}

// --- Bird ----------------------------------------------------------------------------------------

void Bird::Reflect(Fields<Bird>& f)
{
    f.Field("angularVelocity", &Bird::angularVelocity, Check::Finite);
    f.Field("radius", &Bird::radius, Check::Finite);
}

void Bird::Awake() { body = OwnBody(*this); }

void Bird::Start()
{
    if (body) center = body->Position() - Vec2{radius, 0.0f};
}

void Bird::Update()
{
    if (!body) return;
    angle = std::remainder(angle + angularVelocity * Time::deltaTime, 2.0f * Pi);
    body->MovePosition(SwingPoint(center, radius, angle, 1.0f));
}

// --- BalloonBasket -------------------------------------------------------------------------------

void BalloonBasket::Reflect(Fields<BalloonBasket>& f) { f.Field("body", &BalloonBasket::body); }

void BalloonBasket::Start()
{
    if (!body) {
        Log::Error(gameObject().name + ": BalloonBasket: body names no body");
        return;
    }
    body->SetVelocity(StartVelocity);
}

// --- BallWoodBig ---------------------------------------------------------------------------------

void BallWoodBig::Awake() { body = OwnBody(*this); }

void BallWoodBig::FixedUpdate()
{
    if (body && body->Position().y > RollAboveY) body->SetAngularVelocity(RollAngularVelocity);
}

HK_REGISTER_COMPONENT(Balloon);
HK_REGISTER_COMPONENT(Bird);
HK_REGISTER_COMPONENT(BalloonBasket);
HK_REGISTER_COMPONENT(BallWoodBig);

} // namespace hk
