// The audio manager's music side: playlists of MIDI tracks on SDL_mixer's FluidSynth decoder.
#include "engine/audio/MusicPlayer.h"

#include "engine/audio/MusicDecoder.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>

namespace hk::Audio {

namespace {

constexpr int PlayOnce = 1;
constexpr int NoPlaylist = -1;

struct Playlist {
    std::string name;
    std::vector<MusicTrack> tracks;
    float volume = 1.0f;
    std::vector<Mix_Music*> music; // per track, while it sounds or is about to; null: not decoded
    std::vector<MusicDecoder::Ticket> decoding; // per track, the decode under way; 0: none
};

struct MusicState {
    bool deviceOpen = false;
    bool soundFontFound = false;
    bool decodeFailed = false;
    std::unique_ptr<MusicDecoder> decoder; // while the device is open with a soundfont
    bool startPending = false;    // the playing playlist's track waits for its decode
    bool fadeInPending = false;   // and then fades in
    int fadeMs = 0;
    std::vector<Playlist> playlists;
    int wanted = NoPlaylist;      // the playlist that should sound
    int playing = NoPlaylist;     // the playlist whose track SDL_mixer holds now
    size_t track = 0;
    uint64_t trackFrames = 0;     // of the current track heard so far (paused time does not count)
    uint64_t countedUpTo = 0;     // MixedFrames() when trackFrames was last brought up to date
    bool paused = false;          // PausePlaylists
    bool held = false;            // the whole output is paused
    bool muted = false;
    float master = 1.0f;
    std::set<std::string, std::less<>> warned;
};

MusicState m;

int FindPlaylist(std::string_view name)
{
    for (size_t i = 0; i < m.playlists.size(); ++i)
        if (m.playlists[i].name == name)
            return int(i);
    return NoPlaylist;
}

// SDL_mixer hands the music volume to FluidSynth as its gain, so this scales the music linearly.
void ApplyVolume()
{
    if (!m.deviceOpen)
        return;
    const float playlist = m.playing != NoPlaylist ? m.playlists[size_t(m.playing)].volume : 1.0f;
    const float volume = m.muted ? 0.0f : m.master * playlist;
    Mix_VolumeMusic(int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool Stopped() { return m.paused || m.held; }

// Adds the frames mixed since the last count to the current track, if it was running meanwhile.
void CountTrackFrames()
{
    const uint64_t now = MixedFrames();
    if (m.playing != NoPlaylist && !Stopped())
        m.trackFrames += now - m.countedUpTo;
    m.countedUpTo = now;
}

// The decoder may hold a finished song for a while (FluidSynth waits for silence), so a track with a
// known length ends by the clock.
bool TrackEnded()
{
    if (!Mix_PlayingMusic())
        return true;
    const double seconds = m.playlists[size_t(m.playing)].tracks[m.track].seconds;
    return seconds > 0.0 && double(m.trackFrames) >= seconds * SampleRate();
}

// Frees on the worker while there is one: that also hands the memory back to the system.
void ReleaseMusic(Mix_Music* music)
{
    if (m.decoder)
        m.decoder->Release(music);
    else if (music)
        Mix_FreeMusic(music);
}

void FreeMusic(Playlist& p)
{
    for (Mix_Music*& music : p.music) {
        ReleaseMusic(music);
        music = nullptr;
    }
    // A decode still under way finds no owner and is freed when it comes in.
    p.decoding.assign(p.decoding.size(), 0);
}

// Each decoded track holds a synthesiser with the whole soundfont (about 10 MB), so only the tracks
// about to sound are kept decoded: the sounding one and the one after it, or the first of a playlist
// changed to while the old one fades. A track heard again is decoded again.
bool TrackNeeded(int list, size_t t)
{
    if (list == m.playing)
        return t == m.track || (list == m.wanted && t == (m.track + 1) % m.playlists[size_t(list)].tracks.size());
    return list == m.wanted && t == 0;
}

// Asks the worker for the needed tracks not decoded or decoding yet and lets the others go.
void KeepNeededTracks()
{
    for (size_t i = 0; i < m.playlists.size(); ++i) {
        Playlist& p = m.playlists[i];
        p.music.resize(p.tracks.size(), nullptr);
        p.decoding.resize(p.tracks.size(), 0);
        for (size_t t = 0; t < p.tracks.size(); ++t) {
            if (!TrackNeeded(int(i), t)) {
                ReleaseMusic(p.music[t]);
                p.music[t] = nullptr;
                p.decoding[t] = 0; // a decode under way finds no owner and is freed when it comes in
            }
            else if (m.decoder && !m.decodeFailed && !p.music[t] && p.decoding[t] == 0)
                p.decoding[t] = m.decoder->Request(p.tracks[t].midi);
        }
    }
}

// Hands the finished decodes to their tracks; those whose playlist changed meanwhile are freed.
void CollectDecodes()
{
    if (!m.decoder)
        return;
    for (MusicDecoder::Result& r : m.decoder->TakeFinished()) {
        Playlist* owner = nullptr;
        size_t index = 0;
        for (Playlist& p : m.playlists)
            for (size_t i = 0; i < p.decoding.size(); ++i)
                if (p.decoding[i] == r.ticket) {
                    owner = &p;
                    index = i;
                }
        if (!owner) {
            ReleaseMusic(r.music);
            continue;
        }
        owner->decoding[index] = 0;
        owner->music[index] = r.music;
        if (!r.music && !m.decodeFailed) {
            // Without a working MIDI decoder every track would fail the same way: say it once.
            m.decodeFailed = true;
            Log::Warn(Str("Audio: music is off: cannot decode \"", owner->tracks[index].name, "\" (", r.error, ")"));
        }
    }
}

// Starts the current track of the playing playlist, or marks it to start once it is decoded.
void StartTrack(bool fadeIn)
{
    Playlist& p = m.playlists[size_t(m.playing)];
    KeepNeededTracks();
    // The track's clock starts once it is decoded: a slow decode must not eat into its length.
    Mix_Music* music = m.track < p.music.size() ? p.music[m.track] : nullptr;
    m.trackFrames = 0;
    m.countedUpTo = MixedFrames();
    m.startPending = !music && !m.decodeFailed && m.decoder;
    m.fadeInPending = fadeIn;
    if (!music)
        return;
    ApplyVolume();
    const int result = fadeIn && m.fadeMs > 0 ? Mix_FadeInMusic(music, PlayOnce, m.fadeMs) : Mix_PlayMusic(music, PlayOnce);
    if (result != 0)
        Log::Warn(Str("Audio: cannot play \"", p.tracks[m.track].name, "\": ", Mix_GetError()));
}

// Brings SDL_mixer in line with `wanted`: fade out a stale playlist, start the wanted one, move on
// to the next track when one ends.
void StepMusic()
{
    CountTrackFrames();
    CollectDecodes();
    if (!m.deviceOpen || Stopped())
        return;
    if (m.startPending && m.playing != NoPlaylist && m.wanted == m.playing) {
        StartTrack(m.fadeInPending);
        return;
    }
    if (m.wanted != m.playing) {
        if (Mix_PlayingMusic()) {
            if (Mix_FadingMusic() != MIX_FADING_OUT)
                Mix_FadeOutMusic(m.fadeMs);
            return;
        }
        m.playing = m.wanted;
        m.track = 0;
        m.startPending = false;
        if (m.playing != NoPlaylist)
            StartTrack(true);
        return;
    }
    if (m.playing != NoPlaylist && TrackEnded()) {
        Mix_HaltMusic();
        const Playlist& p = m.playlists[size_t(m.playing)];
        m.track = (m.track + 1) % p.tracks.size();
        StartTrack(false);
    }
}

void Step()
{
    StepMusic();
    KeepNeededTracks();
}

void WarnOnce(const std::string& key, std::string_view text)
{
    if (m.warned.insert(key).second)
        Log::Warn(text);
}

} // namespace

void AddPlaylist(PlaylistDef def)
{
    if (def.name.empty())
        throw std::invalid_argument("Audio: a playlist needs a name");
    if (def.tracks.empty())
        throw std::invalid_argument(Str("Audio: playlist \"", def.name, "\" has no tracks"));
    const int index = FindPlaylist(def.name);
    const float volume = std::clamp(def.volume, 0.0f, 1.0f);
    if (index == NoPlaylist) {
        m.playlists.push_back({std::move(def.name), std::move(def.tracks), volume, {}});
        return;
    }
    Playlist& p = m.playlists[size_t(index)];
    if (m.playing == index) {
        Mix_HaltMusic();
        m.playing = NoPlaylist;   // the next Step starts the new tracks
        m.startPending = false;
    }
    FreeMusic(p);
    p.tracks = std::move(def.tracks);
    p.volume = volume;
}

bool HasPlaylist(std::string_view name) { return FindPlaylist(name) != NoPlaylist; }

void StartPlaylist(std::string_view name)
{
    const int index = FindPlaylist(name);
    if (index == NoPlaylist) {
        WarnOnce(Str("playlist:", name), Str("Audio: no playlist \"", name, "\""));
        return;
    }
    if (index == m.wanted)
        return;
    m.wanted = index;
    // Decoding overlaps the old music's fade-out.
    KeepNeededTracks();
    if (Stopped() && m.deviceOpen && m.playing != NoPlaylist) {
        // Paused music would fade out only after the pause; it is silent now, so let it go.
        Mix_HaltMusic();
        m.playing = NoPlaylist;
    }
    Step();
}

void StopPlaylist()
{
    m.wanted = m.playing = NoPlaylist;
    m.startPending = false;
    if (m.deviceOpen)
        Mix_HaltMusic();
    KeepNeededTracks();
}

void PausePlaylists()
{
    CountTrackFrames();
    m.paused = true;
    if (m.deviceOpen)
        Mix_PauseMusic();
}

void ResumePlaylists()
{
    CountTrackFrames();
    m.paused = false;
    if (m.deviceOpen && !m.held)
        Mix_ResumeMusic();
    Step();
}

bool PlaylistsPaused() { return m.paused; }

void SetPlaylistMasterVolume(float volume)
{
    m.master = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

float PlaylistMasterVolume() { return m.master; }

std::string CurrentPlaylist() { return m.wanted == NoPlaylist ? std::string() : m.playlists[size_t(m.wanted)].name; }

std::string CurrentTrack()
{
    if (m.playing == NoPlaylist || !m.deviceOpen || !Mix_PlayingMusic())
        return {};
    return m.playlists[size_t(m.playing)].tracks[m.track].name;
}

void FinishMusicDecodes()
{
    if (!m.decoder)
        return Step();
    m.decoder->WaitIdle();
    Step();
    m.decoder->WaitIdle(); // the music that step let go
}

int DecodedTracksAlive() { return m.decoder ? m.decoder->Alive() : 0; }

bool MusicAvailable() { return m.deviceOpen && m.soundFontFound && !m.decodeFailed; }

bool MusicPlaying() { return MusicAvailable() && !Stopped() && Mix_PlayingMusic() && !Mix_PausedMusic(); }

namespace detail {

void MusicOpen(const DeviceDef& def)
{
    m.deviceOpen = true;
    m.fadeMs = int(std::lround(std::max(0.0f, def.musicFadeSeconds) * 1000.0f));
    std::error_code ec;
    m.soundFontFound = !def.soundFont.empty() && std::filesystem::is_regular_file(def.soundFont, ec);
    if (m.soundFontFound) {
        Mix_SetSoundFonts(def.soundFont.c_str());
        m.decoder = std::make_unique<MusicDecoder>();
    }
    else
        Log::Warn(Str("Audio: no soundfont at \"", def.soundFont, "\"; the music stays silent"));
    ApplyVolume();
}

void MusicClose()
{
    if (m.deviceOpen)
        Mix_HaltMusic();
    m.decoder.reset(); // first: it frees what it decoded for no one
    for (Playlist& p : m.playlists)
        FreeMusic(p);
    m.playlists.clear();
    m.startPending = false;
    m.deviceOpen = m.soundFontFound = m.decodeFailed = false;
    m.wanted = m.playing = NoPlaylist;
    m.track = 0;
    m.trackFrames = m.countedUpTo = 0;
    m.paused = m.held = m.muted = false;
    m.master = 1.0f;
    m.warned.clear();
}

void MusicUpdate() { Step(); }

void SetMusicMuted(bool muted)
{
    m.muted = muted;
    ApplyVolume();
}

void SetMusicHeld(bool held)
{
    CountTrackFrames();
    m.held = held;
    if (!m.deviceOpen)
        return;
    if (held)
        Mix_PauseMusic();
    else if (!m.paused)
        Mix_ResumeMusic();
    Step();
}

} // namespace detail

} // namespace hk::Audio
