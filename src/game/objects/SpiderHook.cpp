// The spider on its thread.
#include "game/objects/SpiderHook.h"

#include "engine/fsm/StateMachine.h"

namespace hk {

HK_REGISTER_COMPONENT(SpiderHook);

} // namespace hk
