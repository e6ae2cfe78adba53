// The audio manager's sound side on SDL_mixer: device, buses, sound groups, one-shots.
#include "engine/audio/AudioMixer.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <cmath>
#include <deque>
#include <random>
#include <set>
#include <stdexcept>

namespace hk::Audio {

namespace {

constexpr int OutputChannels = 2;
constexpr int BytesPerFrame = OutputChannels * int(sizeof(int16_t));
constexpr int NoChannel = -1;

struct Bus {
    std::string name;
    float volume = 1.0f;
    bool muted = false;
};

struct SoundGroup {
    std::string name;
    int bus = NoChannel;          // index into buses, NoChannel: none
    float volume = 1.0f;
    std::vector<AudioClip> clips;
    std::vector<Mix_Chunk*> chunks; // point into clips' samples; empty without a device
    int lastClip = -1;
};

// What a mixer channel is playing, so that volume changes reach sounds already sounding.
struct ChannelState {
    int bus = NoChannel;
    float volume = 0.0f;          // group volume times call volume
    const SoundGroup* group = nullptr;
};

struct MixerState {
    bool open = false;
    bool failureLogged = false;
    bool subsystemUp = false;     // SDL's audio subsystem, kept up after a device failed to open
    DeviceDef def;
    std::vector<Bus> buses;
    std::deque<SoundGroup> groups; // a deque keeps the groups in place as it grows: channels point at them
    std::vector<ChannelState> channels;
    bool looseMuted = false;      // the sounds on no bus
    float master = 1.0f;
    bool outputPaused = false;
    std::set<std::string, std::less<>> warned;
    std::minstd_rand rng{std::random_device{}()};
};

MixerState g;
std::atomic<uint64_t> mixedFrames{0};
std::atomic<int> bufferFrames{0};

struct ObserverSlot {
    MixObserver fn = nullptr;
    void* user = nullptr;
};
// The audio thread reads the slot handed to Mix_SetPostMix; a change fills the other one and hands
// it over under SDL_mixer's own lock, so the thread never sees half of a change.
ObserverSlot observerSlots[2];
int observerSlot = 0;

void SDLCALL CountMixed(void* slot, Uint8* stream, int len)
{
    const int frames = len / BytesPerFrame;
    mixedFrames += uint64_t(frames);
    bufferFrames = frames;
    const ObserverSlot& o = *static_cast<const ObserverSlot*>(slot);
    if (o.fn)
        o.fn(reinterpret_cast<const int16_t*>(stream), frames, o.user);
}

int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

float ChannelGain(const ChannelState& c)
{
    const bool muted = c.bus == NoChannel ? g.looseMuted : g.buses[size_t(c.bus)].muted;
    const float busVolume = c.bus == NoChannel ? 1.0f : g.buses[size_t(c.bus)].volume;
    return muted ? 0.0f : g.master * busVolume * c.volume;
}

void ApplyChannelVolumes()
{
    if (!g.open)
        return;
    for (size_t i = 0; i < g.channels.size(); ++i)
        Mix_Volume(int(i), MixVolume(ChannelGain(g.channels[i])));
}

Bus* FindBus(std::string_view name)
{
    for (Bus& b : g.buses)
        if (b.name == name)
            return &b;
    return nullptr;
}

SoundGroup* FindGroup(std::string_view name)
{
    for (SoundGroup& s : g.groups)
        if (s.name == name)
            return &s;
    return nullptr;
}

void WarnOnce(const std::string& key, std::string_view text)
{
    if (g.warned.insert(key).second)
        Log::Warn(text);
}

void MakeChunks(SoundGroup& group)
{
    for (AudioClip& clip : group.clips)
        group.chunks.push_back(
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()), Uint32(clip.samples.size() * sizeof(int16_t))));
}

// Cuts the channels that play this group's clips, then frees its chunks (the samples stay).
void FreeChunks(SoundGroup& group)
{
    for (size_t i = 0; i < g.channels.size(); ++i) {
        if (g.channels[i].group == &group) {
            Mix_HaltChannel(int(i));
            g.channels[i] = {};
        }
    }
    for (Mix_Chunk* c : group.chunks)
        Mix_FreeChunk(c);
    group.chunks.clear();
}

int ChooseClip(SoundGroup& group)
{
    const int n = int(group.clips.size());
    if (n == 1)
        return 0;
    // Draw among the others so the same clip never plays twice in a row.
    int pick = std::uniform_int_distribution<int>(0, n - 2)(g.rng);
    if (group.lastClip >= 0 && pick >= group.lastClip)
        ++pick;
    return pick;
}

// A free channel, or the oldest one cut to make room.
int ClaimChannel()
{
    for (size_t i = 0; i < g.channels.size(); ++i)
        if (!Mix_Playing(int(i)))
            return int(i);
    const int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0)
        Mix_HaltChannel(oldest);
    return oldest;
}

} // namespace

bool PlaysToNobody(bool headless)
{
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    return driver ? SDL_strcasecmp(driver, "dummy") == 0 : headless;
}

namespace {

// What opening SDL's side of the device came to.
struct DeviceOpening {
    bool subsystemUp = false;
    bool opened = false;
    std::string error;
};

// SDL's audio subsystem and device, touching none of the mixer's own state: BeginOpen runs it on a
// worker while the main thread starts the game.
DeviceOpening OpenSdlDevice(const DeviceDef& def, bool subsystemUp)
{
    DeviceOpening r;
    r.subsystemUp = subsystemUp;
    if (!subsystemUp && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        r.error = SDL_GetError();
        return r;
    }
    r.subsystemUp = true;
    Mix_Init(MIX_INIT_MID);
    // No format changes allowed: SDL converts, so clips are always 16-bit stereo at our rate.
    if (Mix_OpenAudioDevice(def.sampleRate, AUDIO_S16SYS, OutputChannels, def.chunkFrames, nullptr, 0) != 0) {
        r.error = Mix_GetError();
        Mix_Quit();
        // The subsystem stays up until Close: quitting it waits for SDL's device watcher (ALSA's
        // wakes every 100 ms), which held up the start of a game on a machine without sound.
        return r;
    }
    r.opened = true;
    return r;
}

std::optional<std::future<DeviceOpening>> opening;

bool FinishOpen(DeviceOpening r)
{
    g.subsystemUp = r.subsystemUp;
    if (!r.opened) {
        if (!g.failureLogged)
            Log::Warn(Str("Audio: no sound device (", r.error, "); the game runs silently"));
        g.failureLogged = true;
        return false;
    }
    g.open = true;
    mixedFrames = 0;
    bufferFrames = 0;
    g.channels.assign(size_t(std::max(1, g.def.mixChannels)), ChannelState{});
    Mix_AllocateChannels(int(g.channels.size()));
    observerSlots[observerSlot] = {};
    Mix_SetPostMix(CountMixed, &observerSlots[observerSlot]);
    for (SoundGroup& s : g.groups)
        MakeChunks(s);
    ApplyChannelVolumes();
    detail::MusicOpen(g.def);
    return true;
}

bool FinishPendingOpen()
{
    std::future<DeviceOpening> pending = std::move(*opening);
    opening.reset();
    return FinishOpen(pending.get());
}

} // namespace

bool Open(const DeviceDef& def)
{
    if (opening)
        return FinishPendingOpen();
    if (g.open)
        return true;
    g.def = def;
    return FinishOpen(OpenSdlDevice(def, g.subsystemUp));
}

void BeginOpen(const DeviceDef& def)
{
    if (g.open || opening)
        return;
    g.def = def;
    opening = std::async(std::launch::async, [def, up = g.subsystemUp] { return OpenSdlDevice(def, up); });
}

void Close()
{
    if (opening)
        FinishPendingOpen();
    detail::MusicClose();
    if (g.open) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        for (SoundGroup& s : g.groups)
            FreeChunks(s);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (g.subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g.subsystemUp = false;
    // Field by field: the device failure stays logged for the whole run.
    g.open = false;
    g.def = DeviceDef{};
    g.buses.clear();
    g.groups.clear();
    g.channels.clear();
    g.looseMuted = false;
    g.master = 1.0f;
    g.outputPaused = false;
    g.warned.clear();
}

bool IsOpen() { return g.open; }
const DeviceDef& Device() { return g.def; }

int SampleRate()
{
    int rate = 0;
    if (g.open && Mix_QuerySpec(&rate, nullptr, nullptr) != 0)
        return rate;
    return g.def.sampleRate;
}

uint64_t MixedFrames() { return mixedFrames.load(); }

int BufferFrames() { return bufferFrames.load(); }

void SetMixObserver(MixObserver fn, void* user)
{
    if (!g.open)
        return;
    const int next = 1 - observerSlot;
    observerSlots[next] = {fn, user};
    Mix_SetPostMix(CountMixed, &observerSlots[next]);
    observerSlot = next;
}

void Update()
{
    if (opening && opening->wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        FinishPendingOpen();
    detail::MusicUpdate();
}

void AddBus(std::string_view name, float volume)
{
    if (name.empty())
        throw std::invalid_argument("Audio: a bus needs a name");
    if (Bus* b = FindBus(name)) {
        b->volume = std::clamp(volume, 0.0f, 1.0f);
    } else {
        g.buses.push_back({std::string(name), std::clamp(volume, 0.0f, 1.0f), false});
    }
    ApplyChannelVolumes();
}

bool HasBus(std::string_view name) { return FindBus(name) != nullptr; }

void MuteBus(std::string_view name)
{
    if (Bus* b = FindBus(name)) {
        b->muted = true;
        ApplyChannelVolumes();
    } else {
        WarnOnce(Str("bus:", name), Str("Audio: no bus \"", name, "\""));
    }
}

void UnmuteBus(std::string_view name)
{
    if (Bus* b = FindBus(name)) {
        b->muted = false;
        ApplyChannelVolumes();
    } else {
        WarnOnce(Str("bus:", name), Str("Audio: no bus \"", name, "\""));
    }
}

void MuteEverything()
{
    for (Bus& b : g.buses)
        b.muted = true;
    g.looseMuted = true;
    ApplyChannelVolumes();
    detail::SetMusicMuted(true);
}

void UnmuteEverything()
{
    for (Bus& b : g.buses)
        b.muted = false;
    g.looseMuted = false;
    ApplyChannelVolumes();
    detail::SetMusicMuted(false);
}

void AddSoundGroup(SoundGroupDef def)
{
    if (def.name.empty())
        throw std::invalid_argument("Audio: a sound group needs a name");
    if (def.clips.empty())
        throw std::invalid_argument(Str("Audio: sound group \"", def.name, "\" has no clips"));
    int bus = NoChannel;
    if (!def.bus.empty()) {
        const Bus* b = FindBus(def.bus);
        if (!b)
            throw std::invalid_argument(Str("Audio: sound group \"", def.name, "\" names the unknown bus \"", def.bus, "\""));
        bus = int(b - g.buses.data());
    }
    for (const AudioClip& c : def.clips)
        if (c.sampleRate != SampleRate())
            throw std::invalid_argument(Str("Audio: sound group \"", def.name, "\" has a clip at ", c.sampleRate,
                                            " Hz; the device runs at ", SampleRate(), " Hz"));

    SoundGroup* group = FindGroup(def.name);
    if (group) {
        FreeChunks(*group);
    } else {
        group = &g.groups.emplace_back();
    }
    group->name = std::move(def.name);
    group->bus = bus;
    group->volume = std::clamp(def.volume, 0.0f, 1.0f);
    group->clips = std::move(def.clips);
    group->lastClip = -1;
    if (g.open)
        MakeChunks(*group);
}

bool HasSoundGroup(std::string_view name) { return FindGroup(name) != nullptr; }

std::vector<std::string> SoundGroupNames()
{
    std::vector<std::string> names;
    for (const SoundGroup& s : g.groups)
        names.push_back(s.name);
    return names;
}

void PlaySoundOneShot(std::string_view name, float volume)
{
    // The fields are built only when someone reads them: a sound a second would otherwise cost
    // heap allocations in a frame that needs none.
    if (Trace::Enabled()) Trace::Write("sound", {{"name", name}});
    SoundGroup* group = FindGroup(name);
    if (!group) {
        WarnOnce(Str("group:", name), Str("Audio: no sound group \"", name, "\""));
        return;
    }
    const int clip = ChooseClip(*group);
    group->lastClip = clip;
    if (!g.open)
        return;
    const int channel = ClaimChannel();
    if (channel < 0)
        return;
    ChannelState& state = g.channels[size_t(channel)];
    state = {group->bus, group->volume * std::clamp(volume, 0.0f, 1.0f), group};
    // The volume is set before the channel starts, so a muted sound never leaks a first buffer.
    Mix_Volume(channel, MixVolume(ChannelGain(state)));
    if (Mix_PlayChannel(channel, group->chunks[size_t(clip)], 0) < 0) {
        WarnOnce(Str("play:", name), Str("Audio: cannot play \"", name, "\": ", Mix_GetError()));
        state = {};
        return;
    }
    if (g.outputPaused)
        Mix_Pause(channel);
}

void StopAllSounds()
{
    if (!g.open)
        return;
    Mix_HaltChannel(-1);
    for (ChannelState& c : g.channels)
        c = {};
}

int PlayingSoundCount() { return g.open ? Mix_Playing(-1) : 0; }

void SetMasterVolume(float volume)
{
    g.master = std::clamp(volume, 0.0f, 1.0f);
    ApplyChannelVolumes();
}

float MasterVolume() { return g.master; }

void PauseOutput()
{
    g.outputPaused = true;
    if (g.open)
        Mix_Pause(-1);
    detail::SetMusicHeld(true);
}

void ResumeOutput()
{
    g.outputPaused = false;
    if (g.open)
        Mix_Resume(-1);
    detail::SetMusicHeld(false);
}

bool OutputPaused() { return g.outputPaused; }

} // namespace hk::Audio
