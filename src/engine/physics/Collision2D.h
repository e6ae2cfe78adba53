// Collision2D: what a component learns about one contact between two colliders after a physics step.
//
// Reports are seen from the receiving side: `otherCollider` is the receiver's own collider,
// `collider` the one it touches, and every normal points from `collider` towards `otherCollider`.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <span>

namespace hk {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point{};                // world units
    Vec2 normal{};               // unit length, from the other collider towards this one
    float separation = 0.0f;     // world units; negative while the shapes overlap
    float normalImpulse = 0.0f;  // newton-seconds pushed along the normal during the step (>= 0)
    float tangentImpulse = 0.0f; // newton-seconds of friction during the step
};

// Collision2D::enabled: reads as a bool; assigning false asks for the contact to be left out of the
// next step's solve. A copy of a report keeps the value and forgets the request.
class ContactEnabled {
public:
    ContactEnabled() = default;
    ContactEnabled(const ContactEnabled& other) : value(other.value) {}
    ContactEnabled& operator=(const ContactEnabled& other)
    {
        value = other.value;
        return *this;
    }
    ContactEnabled& operator=(bool on)
    {
        value = on;
        if (!on && request) *request = true;
        return *this;
    }
    operator bool() const { return value; }

private:
    friend class ContactReports;
    bool value = true;
    bool* request = nullptr;
};

class ContactReports;

struct Collision2D {
    Collision2D() = default;
    // A copy kept after the callback keeps the relative velocity but not the points, which live
    // only during the callback (a copy has no contacts).
    Collision2D(const Collision2D& other);
    Collision2D& operator=(const Collision2D& other);

    Collider2D* collider = nullptr;        // the other collider; null once it was freed before the report
    Collider2D* otherCollider = nullptr;   // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body; null for scenery without one
    Rigidbody2D* otherRigidbody = nullptr; // the receiver's body, or null
    GameObject* gameObject = nullptr;      // the other collider's object, or null as `collider`
    uint64_t colliderHandle = 0;           // handle of `collider` (Collider2D::Handle())
    // Whether the contact took part in this step's solve (and no callee has switched it off since).
    // A callee of OnCollisionEnter / OnCollisionStay sets it false to let the bodies pass through each
    // other during the next step (a one-way platform); to keep it off, set it false every step.
    mutable ContactEnabled enabled;

    // The points and the velocity are worked out when first asked for: most receivers never
    // look at them, and a crowded scene makes hundreds of reports a step. They are as the step
    // left them, whatever earlier callees have moved since.
    int ContactCount() const; // 0 for an exit
    // Point `index` (0 <= index < ContactCount()); valid during the callback only.
    const ContactPoint2D& GetContact(int index) const;
    // Copies up to out.size() points into `out`; returns how many were copied.
    int GetContacts(std::span<ContactPoint2D> out) const;
    // The other body's velocity minus this one's, units per second; for a begin, as the shapes
    // met (before the step answered).
    Vec2 RelativeVelocity() const;

    // A report made by hand (tests, tools): its points, kept by the caller, and its velocity.
    void SetContacts(const ContactPoint2D* points, int count);
    void SetRelativeVelocity(Vec2 v);

    // Whether the other collider still exists and its object is not being destroyed. Safe on a
    // copy kept after the callback: the check goes by handle, never through the pointer.
    bool OtherExists() const;

private:
    friend class ContactReports;
    void Resolve() const;

    ContactReports* source = nullptr; // the report being delivered; null when made by hand or copied
    int report = 0;
    int side = 0;
    mutable bool resolved = false;
    mutable int contactCount = 0;
    mutable const ContactPoint2D* contacts = nullptr;
    mutable Vec2 relativeVelocity{};
};

} // namespace hk
