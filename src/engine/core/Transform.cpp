#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace hk {

void Transform::SetParent(Transform* newParent, bool keepWorld)
{
    if (newParent == parent || newParent == this) return;
    GameObject::StructureChanged();
    Vec2 worldPos = Position();
    float worldRot = Rotation();
    Vec2 worldScale = LossyScale();
    if (parent) parent->RemoveChild(this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 ps = parent ? parent->LossyScale() : Vec2{1, 1};
        localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0};
    }
}

void Transform::RemoveChild(Transform* child)
{
    std::erase(children, child);
}

Vec2 Transform::TransformPoint(Vec2 local) const
{
    const Transform* t = this;
    Vec2 p = local;
    while (t) {
        p = Rotate({p.x * t->localScale.x, p.y * t->localScale.y}, t->localRotation) + t->localPosition;
        t = t->parent;
    }
    return p;
}

Vec2 Transform::Position() const
{
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec2 world)
{
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const
{
    Vec2 p = parent ? parent->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localRotation);
    return {localScale.x != 0 ? p.x / localScale.x : 0, localScale.y != 0 ? p.y / localScale.y : 0};
}

float Transform::Rotation() const
{
    float r = localRotation;
    for (const Transform* t = parent; t; t = t->parent) r += t->localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees)
{
    localRotation = worldDegrees - (parent ? parent->Rotation() : 0.0f);
}

Vec2 Transform::LossyScale() const
{
    Vec2 s = localScale;
    for (const Transform* t = parent; t; t = t->parent) s = {s.x * t->localScale.x, s.y * t->localScale.y};
    return s;
}

Vec2 Transform::TransformDirection(Vec2 local) const { return Rotate(local, Rotation()); }

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t; t = t->parent) {
        if (t == &other) return true;
    }
    return false;
}

} // namespace hk
