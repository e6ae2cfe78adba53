// Loads the game's audio data into the audio manager: buses and playlists from audio.json, one sound
// group per recipe in sounds/, one music track per score in music/.
//
//   audio.json   {"buses": [{"name": "Unpausable", "volume": 1}],
//                 "playlists": {"Original": {"volume": 0.6, "tracks": ["OriginalSunnyHop", "OriginalCandyParade"]}}}
//   sounds/X.json  the recipe of sound group X (SoundRecipe.h)
//   music/Y.json   the score of track Y (Score.h)
#pragma once

#include "engine/audio/AudioMixer.h"

#include <filesystem>
#include <future>
#include <vector>

namespace hk {

struct AudioContentStats {
    int soundGroups = 0;
    int clips = 0;
    int tracks = 0;
    double musicSeconds = 0.0;    // of all tracks together
};

// Renders every clip at the audio manager's rate and hands everything over. Works with or without a
// device; without one the clips are left empty, as nobody hears them. Throws std::runtime_error naming the file and field of the first mistake.
AudioContentStats LoadAudioContent(const std::filesystem::path& audioDir);

// Starts reading the sound recipes and scores of `audioDir`, synthesising the clips at `sampleRate`
// and writing the scores as MIDI on worker threads, so that start-up does it beside opening the
// window. The next LoadAudioContent of that folder at that rate takes the result (waiting for it if
// need be), with the same errors; a load of anything else does the work itself. Without `synthesise`
// (the game will open no device) the clips are left empty.
void BeginAudioPreparation(const std::filesystem::path& audioDir, int sampleRate, bool synthesise = true);

// The sound groups of `audioDir` with their clips synthesised at `sampleRate`, made on workers. A
// game that loads its content before opening the device (the clips left empty) shows its first
// frames meanwhile and hands these to Audio::AddSoundGroup when they are done. The future throws
// what LoadAudioContent would have.
std::future<std::vector<Audio::SoundGroupDef>> BeginSoundSynthesis(const std::filesystem::path& audioDir, int sampleRate);

} // namespace hk
