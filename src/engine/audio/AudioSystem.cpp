// The audio layer's start-up, frame tick and shutdown.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/data/Content.h"
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace hk {

AudioSystem::AudioSystem()
{
    if (Audio::PlaysToNobody())
        Log::Info("Audio: SDL's dummy driver plays to nobody; the game runs silently");
    else if (Platform::IsHeadless())
        Audio::Open(); // its game time outruns the clock: sounds made later would miss its start
    else
        openLate = true;
    const Uint64 start = SDL_GetPerformanceCounter();
    try {
        const AudioContentStats stats = LoadAudioContent(Content::Path("audio"));
        const double ms = double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
        Log::Info(Str("Audio: ", stats.soundGroups, " sounds (", stats.clips, " clips) and ", stats.tracks,
                      " music tracks (", std::lround(stats.musicSeconds), " s) ready in ", std::lround(ms), " ms"));
    } catch (const std::exception& e) {
        // The game plays on without the sounds that did not load; the mistake is in the log.
        Log::Error(Str("Audio: ", e.what()));
    }
}

AudioSystem::~AudioSystem()
{
    if (sounds.valid())
        sounds.wait();
    Audio::Close();
}

void AudioSystem::AfterUpdate()
{
    // The first update comes before the first frame is drawn, the second after it is shown.
    if (openLate && updates < 2 && ++updates == 2)
        sounds = BeginSoundSynthesis(Content::Path("audio"), Audio::SampleRate());
    if (sounds.valid() && sounds.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        try {
            for (Audio::SoundGroupDef& group : sounds.get())
                Audio::AddSoundGroup(std::move(group));
            // Only now: an open device would make its chunks of the empty clips, which cannot play.
            Audio::BeginOpen();
        } catch (const std::exception& e) {
            Log::Error(Str("Audio: ", e.what(), "; the game runs silently"));
        }
    }
    Audio::Update();
}

} // namespace hk
