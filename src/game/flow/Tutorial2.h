// A finger hint in the level that teaches pushing a ball: it goes away once the ball has rolled
// far enough to the right.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Tutorial2 : public Component {
public:
    static constexpr float BallGoneX = -3.0f; // world x beyond which the ball counts as moved

    Ref<GameObject> finger;       // the finger's picture
    Ref<GameObject> ball;

    static void Reflect(Fields<Tutorial2>& f);
    void FixedUpdate() override;

private:
    bool fingerHidden = false;
};

} // namespace hk
