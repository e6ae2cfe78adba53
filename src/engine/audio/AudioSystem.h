// The audio layer's place in the frame: opens the device and loads content/audio when the game
// starts, ticks the music after every frame's updates, closes everything when the game ends.
// The game registers it (HK_REGISTER_SYSTEM): a static registrar inside the engine library would
// be dropped by the linker.
#pragma once

#include "engine/core/EngineSystem.h"

namespace hk {

class AudioSystem : public EngineSystem {
public:
    // Starts opening the device on a worker (see Audio::BeginOpen) and loads the audio content,
    // logging any mistake in it.
    AudioSystem();
    ~AudioSystem() override;

    void AfterUpdate() override;
};

} // namespace hk
