// LevelPointerDebugger: a marker that shows where the level is pressed, for testers. Its object is
// active while the developer option "Show Level Touch" reads on (which needs developer mode); while
// active, its sprite shows only while the level is pressed, at the press position. It lives in the
// main scene for the whole run.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Renderable;

class LevelPointerDebugger : public Component {
public:
    static void Reflect(Fields<LevelPointerDebugger>&) {}
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnShowLevelTouchOptionSet(bool on);
    void OnDeveloperModeSwitched(bool on);
    Renderable* sprite = nullptr;
    int optionSubscription = 0;
    int switchedSubscription = 0;
};

} // namespace hk
