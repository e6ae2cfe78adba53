// The game's audio control: stored switches applied at creation and on every write, the game's
// pause heard through the disk driver, and the theme playlist of the current level.
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicPlayer.h"
#include "game/progress/LevelsManager.h"
#include "game/progress/LocalProgress.h"

#include "engine/audio/AudioRecording.h"
#include "engine/prefs/PrefsTestSupport.h"
#include "game/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using test::AudioRecording;

constexpr float BeepHz = 1000.0f;
constexpr float ClickHz = 2000.0f;
constexpr float MusicHz = 220.0f;
constexpr float Audible = 0.02f;
constexpr float Inaudible = 0.002f;

// A launch with progress and the audio manager, as the main scene holds them.
struct AudioLaunch : test::ProgressLaunch {
    explicit AudioLaunch(const std::filesystem::path& folder) : ProgressLaunch(folder)
    {
        scenes["Audio"] = {{"objects", {{{"name", "AudioManager"}, {"components", {{{"type", "AudioManager"}}}}}}}};
        std::string error;
        EXPECT_NE(world.LoadSceneNow("Audio", &error), nullptr) << error;
    }
};

TEST(AudioManager, SwitchesAreStoredAndTakeEffectAtOnce)
{
    Audio::Close();
    const auto folder = test::FreshTestFolder();
    {
        AudioLaunch launch(folder);
        EXPECT_TRUE(AudioManager::SoundEnabled());
        EXPECT_TRUE(AudioManager::MusicEnabled());
        EXPECT_EQ(Audio::MasterVolume(), 1.0f);
        EXPECT_EQ(Audio::PlaylistMasterVolume(), 1.0f);

        AudioManager::SetSoundEnabled(false);
        EXPECT_EQ(Audio::MasterVolume(), 0.0f);
        EXPECT_EQ(Audio::PlaylistMasterVolume(), 1.0f);
        AudioManager::SetMusicEnabled(false);
        EXPECT_EQ(Audio::PlaylistMasterVolume(), 0.0f);
        AudioManager::SetSoundEnabled(true);
        EXPECT_EQ(Audio::MasterVolume(), 1.0f);
    }
    // The next launch: the stored switches are in force as soon as the audio manager exists.
    Audio::SetMasterVolume(1.0f);
    Audio::SetPlaylistMasterVolume(1.0f);
    AudioLaunch next(folder);
    EXPECT_TRUE(LocalProgress::SoundEnabled());
    EXPECT_FALSE(LocalProgress::MusicEnabled());
    EXPECT_EQ(Audio::MasterVolume(), 1.0f);
    EXPECT_EQ(Audio::PlaylistMasterVolume(), 0.0f);
    Audio::Close();
}

// During a pause only the bus "Unpausable" is heard and the music stops; pauses are not counted.
TEST(AudioManager, PauseLeavesOnlyUnpausableSoundsAndStopsThePlaylist)
{
    Audio::DeviceDef def;
    def.musicFadeSeconds = 0.0f;
    AudioRecording rec("GamePause", def);
    ASSERT_TRUE(rec.Opened());
    const bool music = test::SoundFontInstalled();
    Audio::AddBus(AudioManager::UnpausableBus);
    test::AddToneGroup("Nyam", BeepHz, 0.4f);
    test::AddToneGroup("ButtonClick", ClickHz, 0.4f, AudioManager::UnpausableBus);
    Audio::AddPlaylist({"Original", {test::HeldNoteTrack("Held", "a3", 8)}});
    Audio::StartPlaylist("Original");
    Audio::FinishMusicDecodes();
    rec.Play(0.3);

    AudioManager::Pause();
    AudioManager::Pause();
    const uint64_t paused = rec.Mark();
    AudioManager::Play("Nyam");
    AudioManager::Play("ButtonClick");
    EXPECT_FALSE(Audio::MusicPlaying());
    rec.Play(0.5);

    AudioManager::Unpause(); // once undoes both
    const uint64_t resumed = rec.Mark();
    AudioManager::Play("Nyam");
    rec.Play(0.5);
    const uint64_t end = rec.Mark();
    rec.Finish();

    const test::Span during = AudioRecording::Between(paused, resumed);
    const test::Span after = AudioRecording::Between(resumed, end);
    EXPECT_GT(rec.Tone(during, ClickHz), 10 * Audible);
    EXPECT_LT(rec.Tone(during, BeepHz), Inaudible);
    EXPECT_LT(rec.Tone(during, MusicHz), Inaudible);
    EXPECT_GT(rec.Tone(after, BeepHz), 10 * Audible);
    if (music) {
        EXPECT_GT(rec.Tone(after, MusicHz), Audible);
    }
}

TEST(AudioManager, CurrentPlaylistFollowsTheThemeOfTheCurrentLevel)
{
    Audio::Close();
    constexpr int32_t ChristmasScene = 85, HalloweenScene = 104, OriginalScene = 7;
    test::ProgressLaunch launch(test::FreshTestFolder(), {OriginalScene, ChristmasScene, HalloweenScene});
    for (const char* theme : {"Original", "Christmas", "Halloween"})
        Audio::AddPlaylist({theme, {test::HeldNoteTrack(theme, "a3", 1)}});

    const std::pair<int32_t, const char*> cases[] = {{2, "Christmas"}, {3, "Halloween"}, {1, "Original"}, {1, "Original"}};
    for (const auto& [level, theme] : cases) {
        LevelsManager::SetCurrentLevel(level);
        AudioManager::SetCurrentPlaylist();
        EXPECT_EQ(Audio::CurrentPlaylist(), theme) << "level " << level;
    }
    Audio::Close();
}

} // namespace
} // namespace hk
