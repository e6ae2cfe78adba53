// Loading an audio data folder: buses, recipes and scores reach the audio manager; mistakes name the
// file and field.
#include "engine/audio/AudioContent.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hk {
namespace {

namespace fs = std::filesystem;

const char* BeepRecipe = R"({"bus": "Unpausable", "length": 0.1, "layers": [{"freq": 880}], "variants": [{"pitch": 1}, {"pitch": 1.5}]})";
const char* Song = R"({"tempo": 120, "tracks": [{"name": "Piano"}], "sections": {"A": {"bars": 1, "Piano": "c4:4"}}, "form": ["A", "A"]})";

// A fresh audio folder under the test folder, written from (relative path, text) pairs.
fs::path AudioFolder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
{
    const fs::path dir = fs::path(HOOKLING_TEST_TMP) / "audio-content" / name / "audio";
    fs::remove_all(dir);
    fs::create_directories(dir / "sounds");
    fs::create_directories(dir / "music");
    for (const auto& [path, text] : files)
        std::ofstream(dir / path) << text;
    return dir;
}

class AudioContent : public ::testing::Test {
protected:
    void SetUp() override { Audio::Close(); } // everything loads without a device
    void TearDown() override { Audio::Close(); }
};

TEST_F(AudioContent, LoadsBusesSoundGroupsAndPlaylists)
{
    const fs::path dir = AudioFolder("Good", {
        {"audio.json", R"({"buses": [{"name": "Unpausable"}], "playlists": {"Theme": {"volume": 0.5, "tracks": ["Song", "Song"]}}})"},
        {"sounds/Beep.json", BeepRecipe},
        {"music/Song.json", Song},
    });
    const AudioContentStats stats = LoadAudioContent(dir);
    EXPECT_EQ(stats.soundGroups, 1);
    EXPECT_EQ(stats.clips, 2);
    EXPECT_EQ(stats.tracks, 2);
    EXPECT_DOUBLE_EQ(stats.musicSeconds, (8.0 + 2.0) * 0.5);
    EXPECT_TRUE(Audio::HasBus("Unpausable"));
    EXPECT_TRUE(Audio::HasSoundGroup("Beep"));
    EXPECT_TRUE(Audio::HasPlaylist("Theme"));
}

TEST_F(AudioContent, MistakesNameTheFileAndTheField)
{
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;
    };
    const Case cases[] = {
        {"NoIndex", {}, "audio.json: cannot open"},
        {"BadJson", {{"audio.json", "{\"buses\": ["}}, "audio.json: [json.exception.parse_error"},
        {"UnknownBus", {{"audio.json", "{}"}, {"sounds/Beep.json", BeepRecipe}}, "audio/sounds/Beep.json: bus: no bus \"Unpausable\" in audio/audio.json"},
        {"BadRecipe", {{"audio.json", "{}"}, {"sounds/Beep.json", R"({"layers": [{"wave": "organ"}]})"}}, "audio/sounds/Beep.json: layers[0].wave"},
        {"BadScore", {{"audio.json", "{}"}, {"music/Song.json", R"({"tracks": [{"name": "P"}], "sections": {"A": {"bars": 1, "P": "c4:3"}}, "form": ["A"]})"}},
         "audio/music/Song.json: sections.A.P: the notes fill 3 beats"},
        {"MissingTrack", {{"audio.json", R"({"playlists": {"Theme": {"tracks": ["Nope"]}}})"}}, "audio/audio.json: playlists.Theme.tracks: \"Nope\" is no score in music/"},
        {"LoudPlaylist", {{"audio.json", R"({"playlists": {"Theme": {"volume": 2, "tracks": ["Song"]}}})"}, {"music/Song.json", Song}},
         "playlists.Theme.volume: must be a number between 0 and 1"},
    };
    for (const Case& c : cases) {
        const fs::path dir = AudioFolder(c.name, c.files);
        try {
            LoadAudioContent(dir);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        Audio::Close();
    }
}

// Work started ahead is taken only by a load of the same folder at the same rate, and its mistakes
// reach that load as they would have without it.
TEST_F(AudioContent, WorkStartedAheadGoesOnlyToItsOwnFolder)
{
    const char* index = R"({"buses": [{"name": "Unpausable"}], "playlists": {"Theme": {"tracks": ["Song"]}}})";
    const fs::path two = AudioFolder("AheadTwo", {{"audio.json", index}, {"sounds/Beep.json", BeepRecipe}, {"music/Song.json", Song}});
    const fs::path three = AudioFolder("AheadThree", {
        {"audio.json", index},
        {"sounds/Boop.json", R"({"length": 0.05, "layers": [{"freq": 440}], "variants": [{"pitch": 1}, {"pitch": 2}, {"pitch": 3}]})"},
        {"music/Song.json", Song},
    });
    BeginAudioPreparation(two, Audio::SampleRate());
    EXPECT_EQ(LoadAudioContent(three).clips, 3) << "another folder's work was taken";
    EXPECT_FALSE(Audio::HasSoundGroup("Beep"));
    Audio::Close();
    BeginAudioPreparation(two, Audio::SampleRate() * 2);
    EXPECT_EQ(LoadAudioContent(two).clips, 2) << "clips made at another rate were taken";
    Audio::Close();
    BeginAudioPreparation(two, Audio::SampleRate());
    const AudioContentStats ahead = LoadAudioContent(two);
    EXPECT_EQ(ahead.clips, 2);
    EXPECT_EQ(ahead.tracks, 1);
    EXPECT_DOUBLE_EQ(ahead.musicSeconds, (8.0 + 2.0) * 0.5);
    EXPECT_TRUE(Audio::HasSoundGroup("Beep"));
    Audio::Close();

    const fs::path broken = AudioFolder("AheadBroken", {{"audio.json", "{}"}, {"sounds/Beep.json", R"({"layers": [{"wave": "organ"}]})"}});
    BeginAudioPreparation(broken, Audio::SampleRate());
    try {
        LoadAudioContent(broken);
        ADD_FAILURE() << "a broken recipe loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("audio/sounds/Beep.json: layers[0].wave"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace hk
