#include "game/ui/PassLevelDebugButtonClick.h"

#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"

namespace hk {

void PassLevelDebugButtonClick::Click()
{
    if (!GameManager::IsState("PlayLevel")) return;
    AudioManager::Play("Nyam");
    GameManager::SendEvent("LevelPassed");
}

HK_REGISTER_COMPONENT(PassLevelDebugButtonClick);

} // namespace hk
