// The audio manager rendered for real through SDL's disk driver and measured: switches, buses, pause,
// clip choice, playlists, and running without a device or a soundfont.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicPlayer.h"

#include "engine/audio/AudioRecording.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hk {
namespace {

using test::AudioRecording;

constexpr float BeepHz = 1000.0f;    // one-shots on no bus
constexpr float ClickHz = 2000.0f;   // one-shots on "Unpausable"
constexpr float MusicHz = 220.0f;    // a3 held by the organ
constexpr float OtherMusicHz = 523.25f; // c5
constexpr float Audible = 0.02f;     // tone amplitude that a listener hears plainly
constexpr float Inaudible = 0.002f;  // about -54 dB: nothing of it reaches the ear over the rest

Audio::DeviceDef NoFades()
{
    Audio::DeviceDef def;
    def.musicFadeSeconds = 0.0f;
    return def;
}

void AddHeldNotePlaylist(const std::string& name, const std::string& note, int bars = 8)
{
    Audio::AddPlaylist({name, {test::HeldNoteTrack(name + "Track", note, bars)}});
}

// The sound switch silences one-shots but not the music, and the music switch the reverse.
TEST(AudioMixer, SoundAndMusicVolumesSilenceOnlyTheirOwnSide)
{
    AudioRecording rec("SoundAndMusicVolumes", NoFades());
    ASSERT_TRUE(rec.Opened());
    if (!test::SoundFontInstalled())
        GTEST_SKIP() << "no soundfont at " << Audio::DefaultSoundFont;
    test::AddToneGroup("Beep", BeepHz, 0.6f);
    AddHeldNotePlaylist("Theme", "a3");

    Audio::SetMasterVolume(0.0f);
    Audio::StartPlaylist("Theme");
    Audio::FinishMusicDecodes();
    rec.Play(0.3);
    const uint64_t soundOff = rec.Mark();
    Audio::PlaySoundOneShot("Beep");
    rec.Play(0.5);

    Audio::SetMasterVolume(1.0f);
    Audio::SetPlaylistMasterVolume(0.0f);
    const uint64_t musicOff = rec.Mark();
    Audio::PlaySoundOneShot("Beep");
    rec.Play(0.5);
    const uint64_t end = rec.Mark();
    rec.Finish();

    const test::Span a = AudioRecording::Between(soundOff, musicOff);
    const test::Span b = AudioRecording::Between(musicOff, end);
    EXPECT_LT(rec.Tone(a, BeepHz), Inaudible);
    EXPECT_GT(rec.Tone(a, MusicHz), Audible);
    EXPECT_GT(rec.Tone(b, BeepHz), 10 * Audible);
    EXPECT_LT(rec.Tone(b, MusicHz), Inaudible);
}

// The game's pause: mute everything, unmute "Unpausable", pause the playlists; and back.
TEST(AudioMixer, DuringPauseOnlyTheUnpausableBusIsHeardAndTheMusicStops)
{
    AudioRecording rec("PauseKeepsUnpausable", NoFades());
    ASSERT_TRUE(rec.Opened());
    const bool music = test::SoundFontInstalled();
    Audio::AddBus("Unpausable");
    test::AddToneGroup("Beep", BeepHz, 2.0f);
    test::AddToneGroup("Click", ClickHz, 0.5f, "Unpausable");
    AddHeldNotePlaylist("Theme", "a3");
    Audio::StartPlaylist("Theme");
    Audio::FinishMusicDecodes();
    rec.Play(0.3);

    Audio::PlaySoundOneShot("Beep"); // still playing when the pause comes
    rec.Play(0.2);
    const uint64_t paused = rec.Mark();
    Audio::MuteEverything();
    Audio::UnmuteBus("Unpausable");
    Audio::PausePlaylists();
    Audio::PlaySoundOneShot("Click");
    rec.Play(0.5);

    const uint64_t resumed = rec.Mark();
    Audio::UnmuteEverything();
    Audio::ResumePlaylists();
    rec.Play(0.5);
    const uint64_t end = rec.Mark();
    rec.Finish();

    const test::Span during = AudioRecording::Between(paused, resumed);
    const test::Span after = AudioRecording::Between(resumed, end);
    EXPECT_GT(rec.Tone(during, ClickHz), 10 * Audible);
    EXPECT_LT(rec.Tone(during, BeepHz), Inaudible);
    EXPECT_LT(rec.Tone(during, MusicHz), Inaudible);
    EXPECT_GT(rec.Tone(after, BeepHz), 10 * Audible) << "a muted sound plays on and is heard again";
    if (music) {
        EXPECT_GT(rec.Tone(after, MusicHz), Audible);
    }
}

// Focus loss: the whole output holds, everything playing is cut; after focus nothing comes back
// but the music.
TEST(AudioMixer, PausedOutputIsSilentAndStoppedSoundsStayStopped)
{
    AudioRecording rec("OutputPause", NoFades());
    ASSERT_TRUE(rec.Opened());
    const bool music = test::SoundFontInstalled();
    test::AddToneGroup("Beep", BeepHz, 2.0f);
    AddHeldNotePlaylist("Theme", "a3");
    Audio::StartPlaylist("Theme");
    Audio::FinishMusicDecodes();
    rec.Play(0.3);
    Audio::PlaySoundOneShot("Beep");
    rec.Play(0.3);

    const uint64_t lost = rec.Mark();
    Audio::PauseOutput();
    Audio::StopAllSounds();
    EXPECT_EQ(Audio::PlayingSoundCount(), 0);
    Audio::PlaySoundOneShot("Beep"); // starts held, like everything else
    rec.Play(0.4);
    EXPECT_FALSE(Audio::MusicPlaying());

    const uint64_t back = rec.Mark();
    Audio::ResumeOutput();
    Audio::StopAllSounds();
    rec.Play(0.4);
    const uint64_t end = rec.Mark();
    rec.Finish();

    const test::Span away = AudioRecording::Between(lost, back);
    const test::Span again = AudioRecording::Between(back, end);
    EXPECT_LT(rec.Rms(away), test::Silence);
    EXPECT_LT(rec.Tone(again, BeepHz), Inaudible);
    if (music) {
        EXPECT_GT(rec.Tone(again, MusicHz), Audible) << "the music resumes where it was";
    }
}

// With two clips, "never the same twice in a row" means they alternate.
TEST(AudioMixer, GroupNeverPlaysTheSameClipTwiceInARow)
{
    AudioRecording rec("ClipChoice");
    ASSERT_TRUE(rec.Opened());
    constexpr float LowHz = 600.0f, HighHz = 1500.0f;
    constexpr int Plays = 8;
    Audio::AddSoundGroup({"Pair", "", 1.0f, {test::ToneClip(LowHz, 0.12f), test::ToneClip(HighHz, 0.12f)}});

    std::vector<uint64_t> starts;
    for (int i = 0; i < Plays; ++i) {
        starts.push_back(rec.Mark());
        Audio::PlaySoundOneShot("Pair");
        rec.Play(0.2);
    }
    rec.Finish();

    std::vector<bool> high;
    for (uint64_t s : starts) {
        const test::Span span{s + test::MarkerMargin, s + test::MarkerMargin + 2048};
        const float low = rec.Tone(span, LowHz), hi = rec.Tone(span, HighHz);
        ASSERT_GT(std::max(low, hi), Audible);
        high.push_back(hi > low);
    }
    for (int i = 1; i < Plays; ++i)
        EXPECT_NE(high[size_t(i)], high[size_t(i - 1)]) << "play " << i;
}

TEST(AudioMixer, FullChannelsCutTheOldestSoundForANewOne)
{
    Audio::DeviceDef def;
    def.mixChannels = 2;
    AudioRecording rec("ChannelsFull", def);
    ASSERT_TRUE(rec.Opened());
    test::AddToneGroup("Long", BeepHz, 2.0f);
    for (int i = 0; i < 3; ++i)
        Audio::PlaySoundOneShot("Long");
    EXPECT_EQ(Audio::PlayingSoundCount(), 2);
}

// A playlist change fades the old music out and the new playlist's first track in.
TEST(AudioMixer, PlaylistChangeFadesOverToTheNewPlaylist)
{
    Audio::DeviceDef def;
    def.musicFadeSeconds = 0.3f;
    AudioRecording rec("PlaylistChange", def);
    ASSERT_TRUE(rec.Opened());
    if (!test::SoundFontInstalled())
        GTEST_SKIP() << "no soundfont at " << Audio::DefaultSoundFont;
    AddHeldNotePlaylist("Low", "a3");
    AddHeldNotePlaylist("High", "c5");
    Audio::StartPlaylist("Low");
    Audio::FinishMusicDecodes();
    rec.Play(0.8);
    const uint64_t change = rec.Mark();
    Audio::StartPlaylist("High");
    Audio::FinishMusicDecodes();
    EXPECT_EQ(Audio::CurrentPlaylist(), "High");
    EXPECT_EQ(Audio::CurrentTrack(), "LowTrack") << "the old music fades out first";
    rec.Play(0.15);
    const uint64_t midFade = rec.Mark();
    rec.Play(1.2);
    const uint64_t end = rec.Mark();
    EXPECT_EQ(Audio::CurrentTrack(), "HighTrack");
    rec.Finish();

    const float before = rec.Tone(AudioRecording::Between(change - 20000, change), MusicHz);
    const float fading = rec.Tone({midFade - 2048, midFade}, MusicHz);
    const test::Span settled = AudioRecording::Between(end - 20000, end);
    EXPECT_GT(before, Audible);
    EXPECT_LT(fading, before * 0.9f) << "the old music fades rather than stopping dead or going on";
    EXPECT_GT(fading, Inaudible);
    EXPECT_LT(rec.Tone(settled, MusicHz), Inaudible);
    EXPECT_GT(rec.Tone(settled, OtherMusicHz), Audible);
}

TEST(AudioMixer, PlaylistPlaysItsTracksInTurnAndGoesOnWhenStartedAgain)
{
    AudioRecording rec("PlaylistOrder", NoFades());
    ASSERT_TRUE(rec.Opened());
    if (!test::SoundFontInstalled())
        GTEST_SKIP() << "no soundfont at " << Audio::DefaultSoundFont;
    Audio::AddPlaylist({"Theme", {test::HeldNoteTrack("First", "a3", 1, 240), test::HeldNoteTrack("Second", "c5", 1, 240)}});
    Audio::StartPlaylist("Theme");
    Audio::FinishMusicDecodes();
    EXPECT_EQ(Audio::CurrentTrack(), "First");
    rec.Play(1.5);
    EXPECT_EQ(Audio::CurrentTrack(), "Second");
    Audio::StartPlaylist("Theme");
    Audio::FinishMusicDecodes();
    EXPECT_EQ(Audio::CurrentTrack(), "Second") << "the same playlist goes on instead of starting over";
    rec.Play(1.0);
    EXPECT_EQ(Audio::CurrentTrack(), "First") << "after the last track the playlist starts over";
    const uint64_t end = rec.Mark();
    rec.Finish();
    EXPECT_GT(rec.Tone(AudioRecording::Between(end - 12000, end), MusicHz), Audible);
}

// Every decoded track keeps a synthesiser with the whole soundfont, so going round the themes must
// not leave each one decoded: the sounding track and the next stay, or while a theme fades out its
// track and the new theme's first. A theme heard again is decoded again and plays.
TEST(AudioMixer, OnlyTheTracksAboutToSoundStayDecodedAsThemesChange)
{
    Audio::DeviceDef def;
    def.musicFadeSeconds = 0.1f;
    AudioRecording rec("PlaylistMemory", def);
    ASSERT_TRUE(rec.Opened());
    if (!test::SoundFontInstalled())
        GTEST_SKIP() << "no soundfont at " << Audio::DefaultSoundFont;
    const std::vector<std::pair<std::string, std::string>> themes = {{"Low", "a3"}, {"High", "c5"}, {"Mid", "e4"}};
    for (const auto& [name, note] : themes)
        Audio::AddPlaylist({name, {test::HeldNoteTrack(name + "A", note, 8), test::HeldNoteTrack(name + "B", note, 8),
                                   test::HeldNoteTrack(name + "C", note, 8)}});
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, note] : themes) {
            Audio::StartPlaylist(name);
            Audio::FinishMusicDecodes();
            EXPECT_LE(Audio::DecodedTracksAlive(), 2) << "while the old theme fades: round " << round << ", " << name;
            rec.Play(0.15);
            Audio::FinishMusicDecodes();
            EXPECT_EQ(Audio::CurrentTrack(), name + "A");
            EXPECT_EQ(Audio::DecodedTracksAlive(), 2) << "round " << round << ", " << name;
        }
    rec.Play(0.4);
    const uint64_t end = rec.Mark();
    rec.Finish();
    EXPECT_GT(rec.Tone(AudioRecording::Between(end - 8000, end), 329.63f), Audible) << "the theme decoded again sounds";
}

TEST(AudioMixer, MissingSoundFontLeavesTheMusicSilentAndSaysSo)
{
    Audio::DeviceDef def;
    def.soundFont = "/nonexistent/NoSuchFont.sf2";
    test::TraceCapture trace;
    AudioRecording rec("NoSoundFont", def);
    ASSERT_TRUE(rec.Opened());
    AddHeldNotePlaylist("Theme", "a3");
    test::AddToneGroup("Beep", BeepHz, 0.3f);
    Audio::StartPlaylist("Theme");
    Audio::FinishMusicDecodes();
    rec.Play(0.5);
    const uint64_t beep = rec.Mark();
    Audio::PlaySoundOneShot("Beep");
    rec.Play(0.3);
    EXPECT_FALSE(Audio::MusicAvailable());
    EXPECT_FALSE(Audio::MusicPlaying());
    rec.Finish();

    EXPECT_LT(rec.Rms({0, beep}), test::Silence);
    EXPECT_GT(rec.Tone(AudioRecording::Between(beep, beep + 13000), BeepHz), 10 * Audible) << "sounds still play";
    const auto logs = trace.LogTexts();
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.find("no soundfont") != std::string::npos; }), 1);
}

// No device at all: every call is a harmless no-op, the failure is logged once, the trace still
// shows the sounds the game asked for.
TEST(AudioMixer, WithoutADeviceEveryCallIsSilentAndTheFailureLoggedOnce)
{
    Audio::Close();
    test::TraceCapture trace;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(Audio::Open());
    EXPECT_FALSE(Audio::Open());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(Audio::IsOpen());

    Audio::AddBus("Unpausable");
    test::AddToneGroup("Beep", BeepHz, 0.3f, "Unpausable");
    AddHeldNotePlaylist("Theme", "a3");
    Audio::SetMasterVolume(0.5f);
    Audio::StartPlaylist("Theme");
    Audio::FinishMusicDecodes();
    Audio::PlaySoundOneShot("Beep");
    Audio::MuteEverything();
    Audio::UnmuteBus("Unpausable");
    Audio::PausePlaylists();
    Audio::PauseOutput();
    Audio::StopAllSounds();
    Audio::ResumeOutput();
    Audio::UnmuteEverything();
    Audio::ResumePlaylists();
    Audio::Update();
    EXPECT_EQ(Audio::PlayingSoundCount(), 0);
    EXPECT_FALSE(Audio::MusicPlaying());
    EXPECT_EQ(Audio::CurrentPlaylist(), "Theme");
    Audio::Close();

    const auto sounds = trace.OfKind("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "Beep");
    const auto logs = trace.LogTexts();
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.find("no sound device") != std::string::npos; }), 1);
}

TEST(AudioMixer, UnknownNamesWarnOnceAndLeaveEverythingAsItWas)
{
    AudioRecording rec("UnknownNames");
    ASSERT_TRUE(rec.Opened());
    test::TraceCapture trace;
    AddHeldNotePlaylist("Theme", "a3");
    Audio::StartPlaylist("Theme");
    Audio::FinishMusicDecodes();
    Audio::PlaySoundOneShot("Nope");
    Audio::PlaySoundOneShot("Nope");
    Audio::StartPlaylist("NoSuchList");
    Audio::MuteBus("NoSuchBus");
    EXPECT_EQ(Audio::CurrentPlaylist(), "Theme");
    EXPECT_EQ(Audio::PlayingSoundCount(), 0);
    EXPECT_EQ(trace.LogTexts(), (std::vector<std::string>{"Audio: no sound group \"Nope\"", "Audio: no playlist \"NoSuchList\"",
                                                           "Audio: no bus \"NoSuchBus\""}));
}

TEST(AudioMixer, BadSoundGroupsAreRefusedWithTheirName)
{
    AudioRecording rec("BadGroups");
    ASSERT_TRUE(rec.Opened());
    struct Case {
        Audio::SoundGroupDef def;
        std::string message;
    };
    AudioClip slow = test::ToneClip(BeepHz, 0.1f);
    slow.sampleRate = 22050;
    const Case cases[] = {
        {{"NoClips", "", 1.0f, {}}, "sound group \"NoClips\" has no clips"},
        {{"Lost", "Nowhere", 1.0f, {test::ToneClip(BeepHz, 0.1f)}}, "names the unknown bus \"Nowhere\""},
        {{"Slow", "", 1.0f, {slow}}, "has a clip at 22050 Hz"},
    };
    for (const Case& c : cases) {
        try {
            Audio::AddSoundGroup(c.def);
            ADD_FAILURE() << c.def.name << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(Audio::HasSoundGroup(c.def.name));
    }
}

} // namespace
} // namespace hk
