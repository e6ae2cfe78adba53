// The audio manager's sound side: the output device, buses, named sound groups and their one-shots.
// Music playlists live in MusicPlayer.h. Everything runs on the main thread but BeginOpen's device search.
//
// The device is optional: when SDL audio cannot open, Open logs once and returns false, and every
// call below still keeps its bookkeeping (names, volumes, the trace) but plays nothing.
#pragma once

#include "engine/audio/Synth.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hk::Audio {

inline constexpr const char* DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct DeviceDef {
    int sampleRate = 44100;       // frames a second
    int chunkFrames = 1024;       // sample frames a buffer (not bytes): 1,024 at 44.1 kHz is 23 ms of latency
    int mixChannels = 32;         // one-shots that can sound at once; the oldest is cut for a new one
    std::string soundFont = DefaultSoundFont; // General MIDI soundfont for the music; missing: silent music
    float musicFadeSeconds = 0.6f; // a playlist change fades the old music out and the new one in, each this long
};

// Opens the output device. False when there is none (logged once); the game then runs silently.
bool Open(const DeviceDef& def = {});
// Looks for the device on a worker: SDL probes the sound servers and drivers in turn (PulseAudio,
// then ALSA, some 16 ms where there is none), which would otherwise come before the first frame.
// The device opens (or the failure is logged) at the Update that finds the worker done; Open or
// Close waits for it. Until then the game plays silently.
void BeginOpen(const DeviceDef& def = {});
// Stops everything, frees every clip, bus, group and playlist, and closes the device.
void Close();
bool IsOpen();
// SDL's dummy driver (what a headless run uses unless told otherwise) plays to nobody, and the game
// does not open it: it would cost a mixing thread running in real time, a music synthesiser with the
// whole soundfont for each decoded track (about 10 MB each) and, at exit, a wait for that thread's
// last buffer-long sleep; the audio bookkeeping and the trace go on without it, as on a machine
// without sound. True when SDL_AUDIODRIVER is "dummy", or unset in a headless run (which then gets
// the dummy driver). Any other driver, the disk writer included, is opened as usual.
bool PlaysToNobody(bool headless = false);
const DeviceDef& Device();        // what Open was given (defaults before)

// Rate at which clips must be rendered: the device's, or the requested one while closed.
int SampleRate();
// Frames handed to the device since Open. Tests use it to find moments in a recorded output.
uint64_t MixedFrames();
// Frames of one device buffer, as the device takes them: the mixer's latency. 0 until the first buffer.
int BufferFrames();

// Called on the audio thread right after each buffer is mixed, with the interleaved stereo the
// device is about to play. For level meters and measurements: it must return quickly and touch
// nothing of the main thread's. Null removes it; Close removes it too. Ignored without a device.
using MixObserver = void (*)(const int16_t* stereo, int frames, void* user);
void SetMixObserver(MixObserver observer, void* user = nullptr);

// Once a frame: advances playlists and finishes music fades.
void Update();

// --- Buses ---------------------------------------------------------------------------------------

void AddBus(std::string_view name, float volume = 1.0f);
bool HasBus(std::string_view name);
void MuteBus(std::string_view name);
void UnmuteBus(std::string_view name);
// Mutes every bus, the sounds on no bus, and the music.
void MuteEverything();
void UnmuteEverything();

// --- Sound groups and one-shots ------------------------------------------------------------------

struct SoundGroupDef {
    std::string name;
    std::string bus;              // empty: no bus; otherwise a bus added before
    float volume = 1.0f;          // 0..1
    std::vector<AudioClip> clips; // one is chosen per call: at random, never the same twice in a row
};

// Adds or replaces a group. Throws std::invalid_argument for an empty name, no clips, an unknown bus
// or clips at another rate than SampleRate().
void AddSoundGroup(SoundGroupDef def);
bool HasSoundGroup(std::string_view name);
std::vector<std::string> SoundGroupNames();

// The one-shot call: plays one clip of the group at `volume` (0..1, times the group, bus and master
// volumes), normal pitch, at once. Writes a "sound" trace line. An unknown name logs a warning once.
void PlaySoundOneShot(std::string_view name, float volume = 1.0f);
// Cuts every sound effect that is playing (music goes on).
void StopAllSounds();
// Sound effects playing now (paused ones count).
int PlayingSoundCount();

// Master volume of the sound effects, 0..1 (music has its own, see MusicPlayer.h).
void SetMasterVolume(float volume);
float MasterVolume();

// --- Whole output ----------------------------------------------------------------------------------

// Holds every sound and the music where they are; new one-shots start held. Not counted.
void PauseOutput();
void ResumeOutput();
bool OutputPaused();

} // namespace hk::Audio
