// DebugButtonActivator: keeps a debug button's object (the pass-level button, for one) active
// exactly while the debug buttons option reads on, which needs developer mode. On a television the
// object is switched off for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class DebugButtonActivator : public Component {
public:
    static void Reflect(Fields<DebugButtonActivator>&) {}
    void Start() override;
    void OnDestroy() override;

private:
    void OnDebugButtonsOptionSet(bool on);
    void OnDeveloperModeSwitched(bool on);
    int optionSubscription = 0;
    int switchedSubscription = 0;
    bool subscribed = false;
};

} // namespace hk
