// PassLevelDebugButtonClick: the testers' pass-level button. While a level is played it passes the
// level exactly as the candy does; in any other state of the level flow the click does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class PassLevelDebugButtonClick : public Component {
public:
    static void Click();
    void OnClick() { Click(); }
    static void Reflect(Fields<PassLevelDebugButtonClick>& f) { f.Method("OnClick", &PassLevelDebugButtonClick::OnClick); }
};

} // namespace hk
