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

// --- Balloon and Bird ----------------------------------------------------------------------------

template <int Side>
void HorizontalSwing<Side>::Reflect(Fields<HorizontalSwing>& f)
{
    f.Field("angularVelocity", &HorizontalSwing::angularVelocity, Check::Finite);
    f.Field("radius", &HorizontalSwing::radius, Check::Finite);
}

template <int Side>
void HorizontalSwing<Side>::Awake()
{
    body = OwnBody(*this);
}

// The centre of the swing lies a radius from the start, on the side the body swings to first.
template <int Side>
void HorizontalSwing<Side>::Start()
{
    if (body) center = body->Position() - Vec2{static_cast<float>(Side) * radius, 0.0f};
}

template <int Side>
void HorizontalSwing<Side>::Update()
{
    if (!body) return;
    // The angle only grows: wrap it so a long level keeps its precision.
    angle = std::remainder(angle + angularVelocity * Time::deltaTime, 2.0f * Pi);
    body->MovePosition({center.x + static_cast<float>(Side) * radius * std::cos(angle), center.y});
}

template class HorizontalSwing<-1>;
template class HorizontalSwing<1>;

// --- FaceTravel ----------------------------------------------------------------------------------

void FaceTravel::Reflect(Fields<FaceTravel>& f) { f.Field("picture", &FaceTravel::picture); }

void FaceTravel::Start() { lastX = transform().Position().x; }

void FaceTravel::LateUpdate()
{
    // Less than this a frame is standing still, which keeps the way it last faced.
    constexpr float StillX = 1e-4f; // world units
    const float x = transform().Position().x;
    const float moved = x - lastX;
    lastX = x;
    if (!picture || std::fabs(moved) < StillX) return;
    Vec2& scale = picture->transform.localScale;
    scale.x = moved > 0.0f ? -std::fabs(scale.x) : std::fabs(scale.x);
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
HK_REGISTER_COMPONENT(FaceTravel);
HK_REGISTER_COMPONENT(BalloonBasket);
HK_REGISTER_COMPONENT(BallWoodBig);

} // namespace hk
