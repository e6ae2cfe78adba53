// HookSprite: the hook's picture sits on the hook body and points away from the character.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Rigidbody2D;

class HookSprite : public Component {
public:
    Ref<Rigidbody2D> playerBody;
    Ref<Rigidbody2D> hookBody;

    static void Reflect(Fields<HookSprite>& f);

    void Update() override;
};

} // namespace hk
