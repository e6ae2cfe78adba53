#include "game/player/BodyCollision.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hk {

Vec2 FixContactNormal(Vec2 normal, Vec2 point, Vec2 bodyPosition)
{
    return Dot(normal, bodyPosition - point) < 0.0f ? -normal : normal;
}

float ContactAngle(Vec2 fixedNormal)
{
    if (fixedNormal.LengthSquared() <= 0.0f) return 0.0f;
    // atan2 in double keeps the diagonals exact: a 45-degree slope must read 45, not 45.000004.
    double size = std::atan2(std::fabs(double(fixedNormal.x)), double(fixedNormal.y)) * (180.0 / std::numbers::pi);
    float angle = static_cast<float>(size);
    return fixedNormal.x >= 0.0f ? angle : -angle;
}

ContactSides ClassifyContactAngle(float angle)
{
    float a = std::fabs(angle);
    ContactSides s;
    s.top = a >= BodyCollision::topAngle;
    s.bottom = a <= BodyCollision::bottomAngle;
    // A side is what the body cannot stand on: the bands start beyond the landed angle, so a 60
    // degree slope is ground (landed) without being a wall, and every contact is ground, wall or
    // ceiling-side but never ground and wall at once.
    s.left = angle > BodyCollision::landedAngle && angle < BodyCollision::topAngle;
    s.right = angle < -BodyCollision::landedAngle && angle > -BodyCollision::topAngle;
    s.landed = a <= BodyCollision::landedAngle;
    return s;
}

void BodyCollision::Awake() { body = GetComponent<Rigidbody2D>(); }

// Components' FixedUpdate runs before the world steps, so this clears the results just ahead of
// the step whose contacts will fill them.
void BodyCollision::FixedUpdate() { BeginStep(); }

void BodyCollision::BeginStep()
{
    landedBefore = landed;
    topCollision = bottomCollision = leftCollision = rightCollision = landed = anyCollision = false;
    crushImpulse = 0.0f;
    landedNormal = {};
}

void BodyCollision::AddFixedNormal(Vec2 fixed)
{
    ContactSides s = ClassifyContactAngle(ContactAngle(fixed));
    topCollision = topCollision || s.top;
    bottomCollision = bottomCollision || s.bottom;
    leftCollision = leftCollision || s.left;
    rightCollision = rightCollision || s.right;
    landed = landed || s.landed;
    anyCollision = true;
    // The most upward normal wins; on a tie the later one.
    if (fixed.y >= landedNormal.y) landedNormal = fixed;
}

void BodyCollision::AddContact(const Collision2D& collision, bool continuing)
{
    if (!collision.enabled) return;
    Vec2 bodyPosition = body ? body->Position() : transform().Position();
    int count = std::min(collision.ContactCount(), contactPointsLimit);
    for (int i = 0; i < count; ++i) {
        const ContactPoint2D& c = collision.GetContact(i);
        FixedContactPoint2D& p = contactPoints[static_cast<size_t>(i)];
        p = {collision.collider, c.point, FixContactNormal(c.normal, c.point, bodyPosition)};
        AddFixedNormal(p.normal);
    }
    if (continuing && collision.ContactCount() > 0) crushImpulse += std::fabs(collision.GetContact(0).normalImpulse);
}

void BodyCollision::OnCollisionEnter(const Collision2D& collision) { AddContact(collision, false); }

void BodyCollision::OnCollisionStay(const Collision2D& collision) { AddContact(collision, true); }

HK_REGISTER_COMPONENT(BodyCollision);

} // namespace hk
