// The game's own audio data: a sound for every name the game plays, interface sounds that play on
// through a pause, and theme music that is long, distinct and at a comfortable level when heard.
#include "engine/audio/AudioContent.h"
#include "engine/audio/Score.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synth.h"
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace hk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path AudioDir = fs::path(HOOKLING_SOURCE_CONTENT) / "audio";

// Every sound name the game's code plays.
const char* const GameSounds[] = {
    "SetLevel", "HookFly", "HookSoft", "HookHard", "Nyam", "NyamHalloween", "Applause", "BasketballInto",
    "BasketLose", "Bowling", "BilliardGoal", "Fans", "Piranhas", "Bridge", "Funicular", "AnvilFall",
    "AppleFail", "Wall", "Cannon", "Fire", "PinballBall", "PinballTap", "Vase", "ButtonCancel",
    "LevelsSlide", "ButtonClick", "ScrollTick", "WaterIn", "WaterOut", "Golf",
};
const char* const InterfaceSounds[] = {"ButtonClick", "ButtonCancel", "LevelsSlide", "ScrollTick"};
const char* const Themes[] = {"Original", "Christmas", "Halloween"};

constexpr float MinSoundPeakDb = -20.0f;   // quieter than this and it is lost under the music
constexpr float MaxSoundSeconds = 2.5f;    // a one-shot, not a loop
constexpr double MinTrackSeconds = 45.0;
constexpr int OrganFirstProgram = 17;  // General MIDI organs are programs 17 to 24
constexpr int OrganLastProgram = 24;
constexpr int JingleBell = 83;
constexpr int LowestMelodyNote = 48;       // C3: a part that goes below it carries the bass

json ReadJson(const fs::path& file)
{
    std::ifstream in(file);
    return json::parse(in, nullptr, true, true);
}

SoundRecipe Recipe(const std::string& name)
{
    return ParseSoundRecipe(ReadJson(AudioDir / "sounds" / (name + ".json")), name, name);
}

std::vector<std::string> PlaylistTracks(const std::string& theme)
{
    return ReadJson(AudioDir / "audio.json")["playlists"][theme]["tracks"].get<std::vector<std::string>>();
}

Score TrackScore(const std::string& track) { return ParseScore(ReadJson(AudioDir / "music" / (track + ".json")), track); }

TEST(ShippedAudio, LoadsWithoutAMistake)
{
    Audio::Close();
    const AudioContentStats stats = LoadAudioContent(AudioDir);
    EXPECT_GE(stats.soundGroups, int(std::size(GameSounds)));
    for (const char* theme : Themes)
        EXPECT_TRUE(Audio::HasPlaylist(theme)) << theme;
    Audio::Close();
}

TEST(ShippedAudio, EverySoundTheGamePlaysHasAudibleShortClips)
{
    for (const char* name : GameSounds) {
        SCOPED_TRACE(name);
        const SoundRecipe recipe = Recipe(name);
        for (const AudioClip& clip : RenderSoundVariants(recipe, test::RecordingRate)) {
            EXPECT_LE(clip.Seconds(), MaxSoundSeconds);
            int peak = 0;
            for (int16_t s : clip.samples)
                peak = std::max(peak, std::abs(int(s)));
            EXPECT_GE(20.0f * std::log10(float(peak) / 32767.0f), MinSoundPeakDb);
            EXPECT_GT(test::Rms(clip.samples, {0, clip.Frames()}), 0.005f);
        }
    }
}

TEST(ShippedAudio, InterfaceSoundsPlayOnThroughAPause)
{
    for (const char* name : InterfaceSounds)
        EXPECT_EQ(Recipe(name).bus, AudioManager::UnpausableBus) << name;
    EXPECT_EQ(Recipe("Nyam").bus, "") << "game sounds fall silent with the pause";
}

// Melody, harmony, bass and drums in every track; the themes keep their own instruments.
TEST(ShippedAudio, EachThemeHasTwoLongFullTracksOfItsOwnCharacter)
{
    std::set<std::string> seen;
    for (const char* theme : Themes) {
        const std::vector<std::string> tracks = PlaylistTracks(theme);
        EXPECT_GE(tracks.size(), 2u) << theme;
        for (const std::string& name : tracks) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(seen.insert(name).second) << "a track belongs to one theme";
            const Score score = TrackScore(name);
            EXPECT_GE(score.Seconds(), MinTrackSeconds);
            int melodic = 0;
            bool drums = false, bass = false, organ = false, jingle = false;
            for (const ScoreTrack& t : score.tracks) {
                if (t.notes.empty())
                    continue;
                if (t.drums) {
                    drums = true;
                    jingle |= std::any_of(t.notes.begin(), t.notes.end(), [](const ScoreNote& n) { return n.pitch == JingleBell; });
                    continue;
                }
                ++melodic;
                organ |= t.program >= OrganFirstProgram && t.program <= OrganLastProgram;
                bass |= std::any_of(t.notes.begin(), t.notes.end(), [](const ScoreNote& n) { return n.pitch < LowestMelodyNote; });
            }
            EXPECT_GE(melodic, 3) << "melody, harmony and bass";
            EXPECT_TRUE(drums);
            EXPECT_TRUE(bass);
            if (std::string(theme) == "Christmas") {
                EXPECT_TRUE(jingle) << "Christmas music rings sleigh bells";
            }
            if (std::string(theme) == "Halloween") {
                EXPECT_TRUE(organ) << "Halloween music has an organ";
            }
        }
    }
}

// Heard through SDL_mixer and FluidSynth as the game plays it: present, under the sound effects,
// never clipping.
TEST(ShippedAudio, ThemeMusicPlaysAtAComfortableLevel)
{
    if (!test::SoundFontInstalled())
        GTEST_SKIP() << "no soundfont at " << Audio::DefaultSoundFont;
    constexpr double ListenSeconds = 2.5;
    constexpr float MinRmsDb = -38.0f, MaxRmsDb = -16.0f;
    constexpr float MaxPeak = 0.9f;
    Audio::DeviceDef def;
    def.musicFadeSeconds = 0.0f;
    test::AudioRecording rec("ShippedMusic", def);
    ASSERT_TRUE(rec.Opened());
    LoadAudioContent(AudioDir);
    std::vector<test::Span> spans;
    for (const char* theme : Themes) {
        Audio::StopPlaylist();
        Audio::StartPlaylist(theme);
        Audio::FinishMusicDecodes();
        const uint64_t start = rec.Mark();
        rec.Play(ListenSeconds);
        spans.push_back(test::AudioRecording::Between(start, rec.Mark()));
    }
    rec.Finish();
    for (size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(Themes[i]);
        const float rmsDb = 20.0f * std::log10(std::max(1e-9f, rec.Rms(spans[i])));
        EXPECT_GT(rmsDb, MinRmsDb);
        EXPECT_LT(rmsDb, MaxRmsDb);
        int peak = 0;
        for (uint64_t f = spans[i].from * 2; f < spans[i].to * 2 && f < rec.samples.size(); ++f)
            peak = std::max(peak, std::abs(int(rec.samples[f])));
        EXPECT_LT(float(peak) / 32768.0f, MaxPeak);
    }
}

} // namespace
} // namespace hk
