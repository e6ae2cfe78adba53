// Audio benchmark, pinned to one core. Targets: every shipped clip rendered and every score turned
// into MIDI within 150 ms of start-up; device buffers of at most 1,024 frames at 44.1 kHz (the
// mixer's latency); 60 seconds of real-time output with a sound started every frame over the theme
// music and no buffer that took longer to mix than it takes to play (an underrun on a real device).
//
// The device is SDL's disk driver writing to /dev/null: it pulls buffers at the pace a sound card
// would, without one.
//
// `bench_audio --render-music DIR` benchmarks nothing: it plays every shipped track through the
// mixer on the disk driver, as fast as the driver goes, and writes what the device would have
// played to DIR/<track>.wav, at the playlist volume the game uses, for listening and for sox.
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Midi.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/Score.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

const std::filesystem::path AudioDir = std::filesystem::path(HOOKLING_SOURCE_CONTENT) / "audio";
constexpr int Rate = 44100;
constexpr int DiskDelayMs = 23;             // the disk driver's wait per buffer: 1,024 frames at 44.1 kHz
constexpr double FrameSeconds = 1.0 / 60.0; // the game's frame
constexpr double RunSeconds = 60.0;

double Seconds(Uint64 from, Uint64 to) { return double(to - from) / double(SDL_GetPerformanceFrequency()); }

void UseDiskDevice()
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", std::to_string(DiskDelayMs).c_str(), 1);
}

// Start-up as the game does it: open the device, render every clip, turn every score into MIDI.
void BM_AudioStartUp(benchmark::State& state)
{
    UseDiskDevice();
    hk::AudioContentStats stats;
    for (auto _ : state) {
        hk::Audio::Open();
        stats = hk::LoadAudioContent(AudioDir);
        state.PauseTiming();
        hk::Audio::Close();
        state.ResumeTiming();
    }
    state.counters["sounds"] = stats.soundGroups;
    state.counters["clips"] = stats.clips;
    state.counters["tracks"] = stats.tracks;
}
BENCHMARK(BM_AudioStartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first start of a theme decodes its first track (FluidSynth reads the soundfont): a one-off
// cost when the first level of a theme loads, outside the 150 ms of start-up.
void BM_FirstPlaylistStart(benchmark::State& state)
{
    UseDiskDevice();
    for (auto _ : state) {
        state.PauseTiming();
        hk::Audio::Open();
        hk::LoadAudioContent(AudioDir);
        state.ResumeTiming();
        hk::Audio::StartPlaylist("Original");
        hk::Audio::Update();
        state.PauseTiming();
        hk::Audio::FinishMusicDecodes(); // on the decoder's thread, not the main thread's
        if (!hk::Audio::MusicPlaying())
            state.SkipWithError("no music: is the soundfont installed?");
        hk::Audio::Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPlaylistStart)->Unit(benchmark::kMillisecond)->Iterations(5);

// The main thread's cost of one one-shot with every channel busy (the oldest is cut each time).
void BM_OneShot(benchmark::State& state)
{
    UseDiskDevice();
    hk::Audio::Open();
    hk::LoadAudioContent(AudioDir);
    const std::vector<std::string> names = hk::Audio::SoundGroupNames();
    size_t i = 0;
    for (auto _ : state)
        hk::Audio::PlaySoundOneShot(names[i++ % names.size()]);
    hk::Audio::Close();
}
BENCHMARK(BM_OneShot)->Unit(benchmark::kMicrosecond);

// Times of the buffers as the audio thread finishes them; written there, read after the device closed.
struct BufferLog {
    std::vector<Uint64> done;
    std::atomic<size_t> count{0};
    int frames = 0;
};

void SDLCALL LogBuffer(const int16_t*, int frames, void* user)
{
    auto& log = *static_cast<BufferLog*>(user);
    const size_t n = log.count.load(std::memory_order_relaxed);
    if (n < log.done.size()) {
        log.done[n] = SDL_GetPerformanceCounter();
        log.count.store(n + 1, std::memory_order_relaxed);
    }
    log.frames = std::max(log.frames, frames);
}

// 60 s of frames paced by the wall clock, each starting a sound of the game (a different one each
// time, all 32 channels soon busy) over the Halloween music, the densest theme. A buffer's mixing
// time is the gap since the previous buffer less the driver's wait; more than the buffer's own
// playing time would have left a real device without sound.
void BM_SixtySecondsOfSoundsEveryFrame(benchmark::State& state)
{
    UseDiskDevice();
    for (auto _ : state) {
        BufferLog log;
        log.done.resize(size_t(RunSeconds * Rate / 256) + 64);
        hk::Audio::Open();
        hk::LoadAudioContent(AudioDir);
        const std::vector<std::string> names = hk::Audio::SoundGroupNames();
        hk::Audio::StartPlaylist("Halloween");
        hk::Audio::Update();
        hk::Audio::SetMixObserver(LogBuffer, &log);

        const Uint64 start = SDL_GetPerformanceCounter();
        int frame = 0;
        for (; Seconds(start, SDL_GetPerformanceCounter()) < RunSeconds; ++frame) {
            hk::Audio::PlaySoundOneShot(names[size_t(frame) % names.size()]);
            hk::Audio::Update();
            const double next = (frame + 1) * FrameSeconds;
            const double now = Seconds(start, SDL_GetPerformanceCounter());
            if (next > now)
                SDL_Delay(Uint32((next - now) * 1000.0));
        }
        const bool music = hk::Audio::MusicPlaying();
        hk::Audio::Close();

        const size_t buffers = log.count.load();
        const double bufferSeconds = double(log.frames) / Rate;
        std::vector<double> mixMs;
        for (size_t i = 1; i < buffers; ++i)
            mixMs.push_back(std::max(0.0, Seconds(log.done[i - 1], log.done[i]) * 1000.0 - DiskDelayMs));
        std::sort(mixMs.begin(), mixMs.end());
        const auto late = std::count_if(mixMs.begin(), mixMs.end(), [&](double ms) { return ms > bufferSeconds * 1000.0; });
        state.counters["frames"] = frame;
        state.counters["buffers"] = double(buffers);
        state.counters["bufferFrames"] = log.frames;
        state.counters["mixMsP50"] = mixMs.empty() ? 0.0 : mixMs[mixMs.size() / 2];
        state.counters["mixMsP99"] = mixMs.empty() ? 0.0 : mixMs[mixMs.size() * 99 / 100];
        state.counters["mixMsMax"] = mixMs.empty() ? 0.0 : mixMs.back();
        state.counters["budgetMs"] = bufferSeconds * 1000.0;
        state.counters["underruns"] = double(late);
        state.counters["music"] = music;
        if (buffers < 2)
            state.SkipWithError("the device mixed nothing");
    }
}
BENCHMARK(BM_SixtySecondsOfSoundsEveryFrame)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// What the device played from the moment capture is switched on, up to `wanted` frames.
struct Capture {
    std::vector<int16_t> stereo;   // the audio thread's alone until `frames` reaches `wanted`
    std::atomic<size_t> frames{0};
    std::atomic<bool> on{false};
    size_t wanted = 0;
};

void SDLCALL CaptureBuffer(const int16_t* stereo, int frames, void* user)
{
    auto& c = *static_cast<Capture*>(user);
    const size_t have = c.frames.load();
    if (!c.on.load() || have >= c.wanted)
        return;
    const size_t take = std::min(size_t(frames), c.wanted - have);
    c.stereo.insert(c.stereo.end(), stereo, stereo + take * 2);
    c.frames.store(have + take);
}

void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& stereo)
{
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(stereo.size() * sizeof(int16_t));
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(Rate);
    u32(Rate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(stereo.data()), std::streamsize(bytes));
}

int RenderMusic(const std::filesystem::path& dir)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    std::filesystem::create_directories(dir);
    std::ifstream indexFile(AudioDir / "audio.json");
    const nlohmann::json playlists = nlohmann::json::parse(indexFile, nullptr, true, true)["playlists"];
    for (auto it = playlists.begin(); it != playlists.end(); ++it) {
        for (const std::string name : (*it)["tracks"]) {
            std::ifstream scoreFile(AudioDir / "music" / (name + ".json"));
            const hk::Score score = hk::ParseScore(nlohmann::json::parse(scoreFile, nullptr, true, true), name);
            hk::Audio::DeviceDef def;
            def.musicFadeSeconds = 0.0f;
            if (!hk::Audio::Open(def) || !hk::Audio::MusicAvailable()) {
                std::fprintf(stderr, "bench_audio: no device or no soundfont\n");
                return 1;
            }
            hk::Audio::AddPlaylist({name, {{name, hk::WriteStandardMidi(hk::ScoreToMidi(score)), score.Seconds()}}, (*it).value("volume", 1.0f)});
            Capture capture;
            capture.wanted = size_t(score.Seconds() * Rate);
            capture.stereo.reserve(capture.wanted * 2);
            hk::Audio::SetMixObserver(CaptureBuffer, &capture);
            capture.on = true;
            hk::Audio::StartPlaylist(name);
            while (capture.frames.load() < capture.wanted)
                SDL_Delay(5);
            hk::Audio::Close();
            WriteWav(dir / (name + ".wav"), capture.stereo);
            std::printf("%s (%s): %.1f s\n", name.c_str(), it.key().c_str(), score.Seconds());
        }
    }
    return 0;
}

} // namespace

// One core, as the start-up target asks: the audio thread and the main thread share it. The process
// starts itself again on that core, because FluidSynth's OpenMP sizes its thread pool from the cores
// it sees when the library loads, before main: a pool of one thread per core of the machine, all
// spinning on a single one, would measure a machine that does not exist.
int main(int argc, char** argv)
{
    if (!getenv("HOOKLING_BENCH_ONE_CORE")) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        if (sched_setaffinity(0, sizeof(one), &one) == 0) {
            setenv("HOOKLING_BENCH_ONE_CORE", "1", 1);
            execv("/proc/self/exe", argv);
        }
        std::perror("bench_audio: cannot run on one core");
        return 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--render-music")
        return RenderMusic(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
