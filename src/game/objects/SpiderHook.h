// SpiderHook: marks a spider on its thread as something to hook. The hook sticks to it like to any
// body; the spider's swing on its thread is the prefab's hinge, so there is no behaviour here.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

namespace hk {

class StateMachine;

class SpiderHook : public Component {
public:
    Ref<StateMachine> hookFSM; // the character's hook machine; levels name it, nothing reads it

    static void Reflect(Fields<SpiderHook>& f)
    {
        f.Field("hookFSM", &SpiderHook::hookFSM);
        f.Method("OnStickHit", &SpiderHook::OnStickHit);
    }

    // Callable by name from the hook machine or a view; the spider does nothing of its own.
    void OnStickHit() {}
};

} // namespace hk
