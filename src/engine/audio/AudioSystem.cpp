// The audio layer's start-up, frame tick and shutdown.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/data/Content.h"

#include <SDL.h>

#include <cmath>
#include <stdexcept>

namespace hk {

AudioSystem::AudioSystem()
{
    if (Audio::PlaysToNobody())
        Log::Info("Audio: SDL's dummy driver plays to nobody; the game runs silently");
    else
        Audio::BeginOpen();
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

AudioSystem::~AudioSystem() { Audio::Close(); }

void AudioSystem::AfterUpdate() { Audio::Update(); }

} // namespace hk
