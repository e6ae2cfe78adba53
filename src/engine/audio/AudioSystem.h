// The audio layer's place in the frame: loads content/audio when the game starts and opens the device
// after its first frame, ticks the music after every frame's updates, closes everything when the game ends.
// The game registers it (HK_REGISTER_SYSTEM): a static registrar inside the engine library would
// be dropped by the linker.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"

#include <future>
#include <vector>

namespace hk {

class AudioSystem : public EngineSystem {
public:
    // Loads the audio content, logging any mistake in it. With a window the sounds' clips, then the
    // device, come after the first frame is shown: made and looked for on workers (BeginSoundSynthesis,
    // Audio::BeginOpen) and taken in by the updates that find them done, a few frames later.
    AudioSystem();
    ~AudioSystem() override;

    void AfterUpdate() override;

private:
    bool openLate = false;
    int updates = 0;
    std::future<std::vector<Audio::SoundGroupDef>> sounds;
};

} // namespace hk
