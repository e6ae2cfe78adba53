// DrawHinge: keeps a marker (this object) on the anchor point of a hinge joint.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

#include <memory>

namespace hk {

class HingeJoint2D;

class DrawHinge : public Component {
public:
    Ref<HingeJoint2D> joint;       // the hinge to follow; may be absent

    static void Reflect(Fields<DrawHinge>& f);

    void Start() override;
    void LateUpdate() override;

private:
    Ref<GameObject> jointObject;
    std::shared_ptr<bool> jointAlive; // a hinge that breaks is destroyed: stop following it then
};

} // namespace hk
