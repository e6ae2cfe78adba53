// Fans: an upward air stream that throws the player and the candy up when they touch it.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Fans : public Component {
public:
    // Only the object of this exact name hums at level start, so a level with several fans hums once.
    static constexpr const char* HummingName = "Fans";

    float jumpVelocity = 0.0f; // units per second, upwards; the horizontal velocity is kept

    static void Reflect(Fields<Fans>& f);

    void Start() override;
    void OnCollisionEnter(const Collision2D& collision) override;
};

} // namespace hk
