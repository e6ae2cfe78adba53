// Loading the audio data folder into the audio manager.
#include "engine/audio/AudioContent.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/Score.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synth.h"
#include "engine/core/Text.h"
#include "engine/platform/UsableCores.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace hk {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(Str(file.string(), ": cannot open"));
    try {
        return json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(Str(file.string(), ": ", e.what()));
    }
}

// The .json files of a folder, sorted so that loading never depends on the file system's order.
std::vector<fs::path> JsonFiles(const fs::path& dir)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Relative(const fs::path& file, const fs::path& root)
{
    return file.lexically_relative(root.parent_path()).generic_string();
}

// Past four threads start-up gains little and the threads cost more than they save.
unsigned SynthesisThreads() { return std::min(UsableCores(), 4u); }

// Synthesises every recipe's clips, spread over the usable cores: the clips are pure functions of
// their recipes, and start-up waits for all of them (50 to 160 ms on one core).
std::vector<std::vector<AudioClip>> RenderAll(const std::vector<SoundRecipe>& recipes, int rate)
{
    std::vector<std::vector<AudioClip>> clips(recipes.size());
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        for (size_t i = next++; i < recipes.size(); i = next++) {
            try {
                clips[i] = RenderSoundVariants(recipes[i], rate);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < std::min<size_t>(SynthesisThreads(), recipes.size()); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& h : helpers) h.join();
    if (failure) std::rethrow_exception(failure);
    return clips;
}

std::vector<SoundRecipe> ReadRecipes(const fs::path& audioDir)
{
    std::vector<SoundRecipe> recipes;
    for (const fs::path& file : JsonFiles(audioDir / "sounds"))
        recipes.push_back(ParseSoundRecipe(ReadJson(file), file.stem().string(), Relative(file, audioDir)));
    return recipes;
}

// The sound groups the recipes fill, each with its clips.
std::vector<Audio::SoundGroupDef> SoundGroups(const std::vector<SoundRecipe>& recipes, std::vector<std::vector<AudioClip>>& clips)
{
    std::vector<Audio::SoundGroupDef> groups;
    for (size_t i = 0; i < recipes.size(); ++i)
        groups.push_back({recipes[i].name, recipes[i].bus, recipes[i].volume, std::move(clips[i])});
    return groups;
}

struct PreparedAudio {
    std::vector<SoundRecipe> recipes;
    std::vector<std::vector<AudioClip>> clips;
    std::map<std::string, Audio::MusicTrack> tracks; // each score written as MIDI
};

// Without `synthesise` (nobody will hear them) every variant gets an empty clip, for the choice of clips.
PreparedAudio PrepareAudio(const fs::path& audioDir, int rate, bool synthesise)
{
    PreparedAudio out;
    out.recipes = ReadRecipes(audioDir);
    if (synthesise)
        out.clips = RenderAll(out.recipes, rate);
    else
        for (const SoundRecipe& recipe : out.recipes) out.clips.emplace_back(recipe.variants.size(), AudioClip{rate, {}});
    for (const fs::path& file : JsonFiles(audioDir / "music")) {
        const Score score = ParseScore(ReadJson(file), Relative(file, audioDir));
        out.tracks[file.stem().string()] = {file.stem().string(), WriteStandardMidi(ScoreToMidi(score)), score.Seconds()};
    }
    return out;
}

// The work BeginAudioPreparation started, until a load takes it.
struct AudioAhead {
    fs::path audioDir;
    int rate = 0;
    bool synthesise = true;
    std::future<PreparedAudio> result;
};
std::mutex aheadMutex;
std::optional<AudioAhead> ahead;

PreparedAudio TakeOrPrepare(const fs::path& audioDir, int rate, bool synthesise)
{
    std::optional<AudioAhead> started;
    {
        std::lock_guard lock(aheadMutex);
        started.swap(ahead);
    }
    if (started && started->audioDir == audioDir && started->rate == rate && (started->synthesise || !synthesise))
        return started->result.get();
    if (started) started->result.wait(); // its threads read nothing that outlives it, but finish them
    return PrepareAudio(audioDir, rate, synthesise);
}

} // namespace

void BeginAudioPreparation(const fs::path& audioDir, int sampleRate, bool synthesise)
{
    std::lock_guard lock(aheadMutex);
    if (ahead) return;
    ahead = AudioAhead{audioDir, sampleRate, synthesise,
                        std::async(std::launch::async, [audioDir, sampleRate, synthesise] { return PrepareAudio(audioDir, sampleRate, synthesise); })};
}

AudioContentStats LoadAudioContent(const fs::path& audioDir)
{
    AudioContentStats stats;
    const fs::path indexFile = audioDir / "audio.json";
    const std::string indexName = Relative(indexFile, audioDir);
    const json index = ReadJson(indexFile);
    if (!index.is_object())
        throw std::runtime_error(Str(indexName, ": expected an object"));

    for (const json& bus : index.value("buses", json::array())) {
        if (!bus.is_object() || !bus.contains("name") || !bus["name"].is_string())
            throw std::runtime_error(Str(indexName, ": buses: every bus needs a \"name\""));
        Audio::AddBus(bus["name"].get<std::string>(), bus.value("volume", 1.0f));
    }

    PreparedAudio sounds = TakeOrPrepare(audioDir, Audio::SampleRate(), Audio::IsOpen());
    const std::vector<SoundRecipe>& recipes = sounds.recipes;
    for (const SoundRecipe& recipe : recipes)
        if (!recipe.bus.empty() && !Audio::HasBus(recipe.bus))
            throw std::runtime_error(Str(Relative(audioDir / "sounds" / (recipe.name + ".json"), audioDir), ": bus: no bus \"", recipe.bus, "\" in ", indexName));
    for (Audio::SoundGroupDef& group : SoundGroups(recipes, sounds.clips)) {
        stats.clips += int(group.clips.size());
        ++stats.soundGroups;
        Audio::AddSoundGroup(std::move(group));
    }

    const std::map<std::string, Audio::MusicTrack>& tracks = sounds.tracks;
    for (const auto& [name, track] : tracks) stats.musicSeconds += track.seconds;

    const json playlists = index.value("playlists", json::object());
    if (!playlists.is_object())
        throw std::runtime_error(Str(indexName, ": playlists: expected an object of playlist names"));
    for (auto it = playlists.begin(); it != playlists.end(); ++it) {
        const std::string where = Str(indexName, ": playlists.", it.key());
        Audio::PlaylistDef playlist;
        playlist.name = it.key();
        if (!it->is_object())
            throw std::runtime_error(Str(where, ": expected {\"volume\": 0..1, \"tracks\": [names]}"));
        const json volume = it->value("volume", json(1.0));
        if (!volume.is_number() || volume.get<float>() < 0.0f || volume.get<float>() > 1.0f)
            throw std::runtime_error(Str(where, ".volume: must be a number between 0 and 1"));
        playlist.volume = volume.get<float>();
        const json names = it->value("tracks", json());
        if (!names.is_array() || names.empty())
            throw std::runtime_error(Str(where, ".tracks: expected a list of track names"));
        for (const json& name : names) {
            auto track = name.is_string() ? tracks.find(name.get<std::string>()) : tracks.end();
            if (track == tracks.end())
                throw std::runtime_error(Str(where, ".tracks: ", name.dump(), " is no score in music/"));
            playlist.tracks.push_back(track->second);
            ++stats.tracks;
        }
        Audio::AddPlaylist(std::move(playlist));
    }
    return stats;
}

std::future<std::vector<Audio::SoundGroupDef>> BeginSoundSynthesis(const fs::path& audioDir, int sampleRate)
{
    return std::async(std::launch::async, [audioDir, sampleRate] {
        const std::vector<SoundRecipe> recipes = ReadRecipes(audioDir);
        std::vector<std::vector<AudioClip>> clips = RenderAll(recipes, sampleRate);
        return SoundGroups(recipes, clips);
    });
}

} // namespace hk
