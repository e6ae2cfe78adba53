// Focus and the audio output, heard through the disk driver: losing focus cuts what plays and holds
// the output; regaining it brings the music back but none of the cut sounds.
#include "game/audio/AudioListenerPause.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/platform/Focus.h"

#include "engine/audio/AudioRecording.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using test::AudioRecording;

constexpr float BeepHz = 1000.0f;
constexpr float MusicHz = 220.0f;
constexpr float Audible = 0.02f;
constexpr float Inaudible = 0.002f;

TEST(AudioListenerPause, LosingFocusCutsSoundsAndRegainingItDoesNotRestartThem)
{
    Audio::DeviceDef def;
    def.musicFadeSeconds = 0.0f;
    AudioRecording rec("FocusLoss", def);
    ASSERT_TRUE(rec.Opened());
    const bool music = test::SoundFontInstalled();
    test::TestWorld t;
    Focus::hasFocus = true;
    t.scenes["Main"] = {{"objects", {{{"name", "Listener"}, {"components", {{{"type", "AudioListenerPause"}}}}}}}};
    ASSERT_NE(t.world.LoadSceneNow("Main"), nullptr);

    test::AddToneGroup("Fans", BeepHz, 3.0f); // long enough to still be playing at both changes
    Audio::AddPlaylist({"Original", {test::HeldNoteTrack("Held", "a3", 8)}});
    Audio::StartPlaylist("Original");
    Audio::FinishMusicDecodes();
    rec.Play(0.3);
    Audio::PlaySoundOneShot("Fans");
    rec.Play(0.3);

    const uint64_t lost = rec.Mark();
    Focus::Set(false);
    EXPECT_EQ(Audio::PlayingSoundCount(), 0);
    rec.Play(0.4);
    const uint64_t back = rec.Mark();
    Focus::Set(true);
    rec.Play(0.5);
    const uint64_t end = rec.Mark();
    rec.Finish();

    const test::Span before = AudioRecording::Between(lost - 10000, lost);
    const test::Span away = AudioRecording::Between(lost, back);
    const test::Span again = AudioRecording::Between(back, end);
    EXPECT_GT(rec.Tone(before, BeepHz), 10 * Audible);
    EXPECT_LT(rec.Rms(away), test::Silence) << "nothing is heard without focus";
    EXPECT_LT(rec.Tone(again, BeepHz), Inaudible) << "the cut sound does not come back";
    if (music) {
        EXPECT_GT(rec.Tone(again, MusicHz), Audible) << "the music goes on";
    }
}

TEST(AudioListenerPause, SoundsStartedWithoutFocusAreCutWhenFocusReturns)
{
    AudioRecording rec("FocusLossNewSound");
    ASSERT_TRUE(rec.Opened());
    test::TestWorld t;
    Focus::hasFocus = true;
    t.scenes["Main"] = {{"objects", {{{"name", "Listener"}, {"components", {{{"type", "AudioListenerPause"}}}}}}}};
    ASSERT_NE(t.world.LoadSceneNow("Main"), nullptr);
    test::AddToneGroup("SetLevel", BeepHz, 2.0f);

    Focus::Set(false);
    Audio::PlaySoundOneShot("SetLevel"); // a level starting in the background
    rec.Play(0.3);
    const uint64_t back = rec.Mark();
    Focus::Set(true);
    rec.Play(0.4);
    const uint64_t end = rec.Mark();
    rec.Finish();
    EXPECT_LT(rec.Rms({0, end}), test::Silence);
    EXPECT_LT(rec.Tone(AudioRecording::Between(back, end), BeepHz), Inaudible);
}

} // namespace
} // namespace hk
