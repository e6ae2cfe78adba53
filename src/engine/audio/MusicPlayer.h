// The audio manager's music side: named playlists of MIDI tracks played through SDL_mixer's
// FluidSynth decoder with a General MIDI soundfont. Main thread only; tracks are decoded on a
// worker thread, so a playlist is heard a few frames after it is wanted.
//
// A playlist plays its tracks in order and starts over after the last. Changing playlists fades
// the old music out, then fades the new one in (SDL_mixer plays one music stream at a time).
// Without a soundfont or a device the music stays silent and says so in the log, once.
#pragma once

#include "engine/audio/AudioMixer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hk::Audio {

struct MusicTrack {
    std::string name;
    std::vector<uint8_t> midi;    // a standard MIDI file
    double seconds = 0.0;         // when the next track starts; 0: when the decoder says this one ended
};

struct PlaylistDef {
    std::string name;
    std::vector<MusicTrack> tracks;
    float volume = 1.0f;          // 0..1, times the playlist master volume; evens out loud and quiet themes
};

// Adds or replaces a playlist. Throws std::invalid_argument for an empty name or no tracks.
void AddPlaylist(PlaylistDef def);
bool HasPlaylist(std::string_view name);

// Makes `name` the playing playlist, from its first track. The playlist already playing goes on
// where it is. An unknown name logs a warning once and leaves the music as it is. While playlists
// are paused, the new one starts on ResumePlaylists.
void StartPlaylist(std::string_view name);
// Stops the music and forgets the playlist.
void StopPlaylist();
void PausePlaylists();
void ResumePlaylists();
bool PlaylistsPaused();

// Master volume of all playlists, 0..1.
void SetPlaylistMasterVolume(float volume);
float PlaylistMasterVolume();

// Blocks until the tracks being decoded are ready, then starts what waited for them (tests, tools).
void FinishMusicDecodes();
// Tracks decoded and not freed yet: the one sounding and the next, or the first of a new playlist.
int DecodedTracksAlive();

std::string CurrentPlaylist();    // empty when none
std::string CurrentTrack();       // the track playing or fading, empty when none (or still decoding)
bool MusicAvailable();            // a device is open and the soundfont decodes
bool MusicPlaying();              // a track runs (paused or muted ones do not)

namespace detail {
// Called by the mixer only.
void MusicOpen(const DeviceDef& def);
void MusicClose();
void MusicUpdate();
void SetMusicMuted(bool muted);
void SetMusicHeld(bool held);     // the whole output is paused
} // namespace detail

} // namespace hk::Audio
