// The rigid body on a level component's own object, which most motion components push.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"

namespace hk {

// The body on `c`'s object; logs an error naming the object and the component when there is none
// (the component then does nothing, and play goes on).
inline Rigidbody2D* OwnBody(Component& c)
{
    Rigidbody2D* body = c.GetComponent<Rigidbody2D>();
    if (!body) Log::Error("Object '" + c.gameObject().name + "': " + c.TypeName() + " needs a Rigidbody2D on its own object");
    return body;
}

} // namespace hk
