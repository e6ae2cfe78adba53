// The encrypted preferences store against real files: types, enciphering, damage and save failures.
#include "engine/prefs/PrefsStore.h"

#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hk {
namespace {

using test::FilesContaining;
using test::FreshTestFolder;
using test::LoggedAt;
using test::ReadBytes;
using test::TraceCapture;
using test::WriteBytes;
namespace fs = std::filesystem;

PrefsStoreDef DefIn(const fs::path& dir, std::string passPhrase = std::string(DefaultPrefsPassPhrase))
{
    return PrefsStoreDef{dir / PrefsFileName, std::move(passPhrase)};
}

TEST(PrefsStore, RoundTripsEveryTypeThroughTheFile)
{
    fs::path dir = FreshTestFolder();
    const std::string textWithNul("a\0b", 3);
    {
        PrefsStore store(DefIn(dir));
        EXPECT_EQ(store.Source(), PrefsSource::Empty);
        store.SetInt("Zero", 0);
        store.SetInt("Min", std::numeric_limits<int32_t>::min());
        store.SetInt("Max", std::numeric_limits<int32_t>::max());
        store.SetFloat("Tiny", 1e-30f);
        store.SetFloat("NegZero", -0.0f);
        store.SetFloat("Inf", std::numeric_limits<float>::infinity());
        store.SetBool("Yes", true);
        store.SetBool("No", false);
        store.SetText("Empty", "");
        store.SetText("Utf8", "Привет, ハロー");
        store.SetText("Nul", textWithNul);
        store.SetText("Long", std::string(100000, 'x'));
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(DefIn(dir));
    EXPECT_EQ(store.Source(), PrefsSource::MainFile);
    EXPECT_EQ(store.FindInt("Zero"), 0);
    EXPECT_EQ(store.FindInt("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.FindInt("Max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.FindFloat("Tiny"), 1e-30f);
    ASSERT_TRUE(store.FindFloat("NegZero"));
    EXPECT_TRUE(std::signbit(*store.FindFloat("NegZero")));
    EXPECT_EQ(store.FindFloat("Inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.FindBool("Yes"), true);
    EXPECT_EQ(store.FindBool("No"), false);
    EXPECT_EQ(store.FindText("Empty"), std::string());
    EXPECT_EQ(store.FindText("Utf8"), "Привет, ハロー");
    EXPECT_EQ(store.FindText("Nul"), textWithNul);
    EXPECT_EQ(store.FindText("Long"), std::string(100000, 'x'));
}

TEST(PrefsStore, MissingKeysGiveTheCallersDefault)
{
    PrefsStore store(DefIn(FreshTestFolder()));
    EXPECT_EQ(store.GetInt("OpenLevel", 1), 1);
    EXPECT_EQ(store.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetBool("MusicEnabled", true), true);
    EXPECT_EQ(store.FindText("UserId"), std::nullopt);
}

// A store that shared one slot per key would let a bool write clobber an int, or read an int's bits as a float.
TEST(PrefsStore, KeepsEachTypesKeysApart)
{
    fs::path dir = FreshTestFolder();
    {
        PrefsStore store(DefIn(dir));
        store.SetInt("Shared", 7);
        EXPECT_EQ(store.FindFloat("Shared"), std::nullopt);
        EXPECT_EQ(store.FindBool("Shared"), std::nullopt);
        EXPECT_EQ(store.FindText("Shared"), std::nullopt);
        store.SetFloat("Shared", 2.5f);
        store.SetBool("Shared", false);
        store.SetText("Shared", "seven");
        EXPECT_EQ(store.FindInt("Shared"), 7);
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(DefIn(dir));
    EXPECT_EQ(store.FindInt("Shared"), 7);
    EXPECT_EQ(store.FindFloat("Shared"), 2.5f);
    EXPECT_EQ(store.FindBool("Shared"), false);
    EXPECT_EQ(store.FindText("Shared"), "seven");
}

TEST(PrefsStore, FileRevealsNeitherKeysNorValues)
{
    fs::path dir = FreshTestFolder();
    PrefsStore store(DefIn(dir));
    store.SetText("UserIdentifierKey", "SECRETVALUE12345");
    store.SetInt("OpenLevel", 0x5a5a5a5a);
    ASSERT_TRUE(store.Save());
    std::vector<uint8_t> first = ReadBytes(store.Path());
    std::string raw(first.begin(), first.end());
    EXPECT_EQ(raw.find("UserIdentifierKey"), std::string::npos);
    EXPECT_EQ(raw.find("SECRETVALUE12345"), std::string::npos);
    EXPECT_EQ(raw.find("OpenLevel"), std::string::npos);
    EXPECT_EQ(raw.find("ZZZZ"), std::string::npos);
    // A fresh nonce per save: an unchanged state still gives a different file.
    ASSERT_TRUE(store.Save());
    EXPECT_NE(ReadBytes(store.Path()), first);
}

TEST(PrefsStore, EveryWriteLeavesATraceLineExceptSecretOnes)
{
    PrefsStore store(DefIn(FreshTestFolder()));
    TraceCapture trace;
    store.SetInt("OpenLevel", 4);
    store.SetFloat("Volume", 0.25f);
    store.SetBool("MusicEnabled", false);
    store.SetText("UserId", "ABC");
    store.SetText("Token", "do-not-show", PrefsTrace::Secret);
    store.SetInt("OpenLevel", 4);
    auto lines = trace.OfKind("prefs");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["key"], "OpenLevel");
    EXPECT_EQ(lines[0]["value"], 4);
    EXPECT_EQ(lines[1]["value"], 0.25);
    EXPECT_EQ(lines[2]["value"], false);
    EXPECT_EQ(lines[3]["value"], "ABC");
    EXPECT_EQ(lines[4]["key"], "OpenLevel");
    for (const auto& line : trace.lines)
        EXPECT_EQ(line.dump().find("do-not-show"), std::string::npos);
}

// How a file gets damaged on a device, applied to the main file after two saves.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
    bool otherPhrase;  // open with another pass phrase instead of touching the bytes
};

void FlipMiddleByte(const fs::path& file)
{
    auto bytes = ReadBytes(file);
    bytes[bytes.size() / 2] ^= 0x01;
    WriteBytes(file, bytes);
}

void FlipLastByte(const fs::path& file)
{
    auto bytes = ReadBytes(file);
    bytes.back() ^= 0x80;
    WriteBytes(file, bytes);
}

void FlipVersionByte(const fs::path& file)
{
    auto bytes = ReadBytes(file);
    bytes[7] ^= 0x01;
    WriteBytes(file, bytes);
}

void CutInHalf(const fs::path& file)
{
    auto bytes = ReadBytes(file);
    bytes.resize(bytes.size() / 2);
    WriteBytes(file, bytes);
}

void CutOneByte(const fs::path& file)
{
    auto bytes = ReadBytes(file);
    bytes.pop_back();
    WriteBytes(file, bytes);
}

void MakeEmpty(const fs::path& file) { WriteBytes(file, {}); }
void NoChange(const fs::path&) {}

const Damage Damages[] = {
    {"flipped middle byte", FlipMiddleByte, false},
    {"flipped last byte", FlipLastByte, false},
    {"flipped version byte", FlipVersionByte, false},
    {"cut in half", CutInHalf, false},
    {"cut by one byte", CutOneByte, false},
    {"emptied", MakeEmpty, false},
    {"other pass phrase", NoChange, true},
};

// Saves level 3, then level 4; the backup then holds level 3.
void SaveTwoStates(const fs::path& dir, const std::string& phrase)
{
    PrefsStore store(DefIn(dir, phrase));
    store.SetInt("OpenLevel", 3);
    store.SetText("UserId", "FIRST");
    ASSERT_TRUE(store.Save());
    store.SetInt("OpenLevel", 4);
    store.SetText("UserId", "SECOND");
    ASSERT_TRUE(store.Save());
}

TEST(PrefsStore, DamagedFileIsMovedAsideAndPlayGoesOnFromTheBackup)
{
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        fs::path dir = FreshTestFolder();
        SaveTwoStates(dir, damage.otherPhrase ? "other.phrase.entirely" : std::string(DefaultPrefsPassPhrase));
        fs::path file = dir / PrefsFileName;
        if (damage.otherPhrase) {
            // Both files carry the other phrase: nothing is readable, both move aside.
            std::vector<uint8_t> before = ReadBytes(file);
            TraceCapture trace;
            PrefsStore store(DefIn(dir));
            EXPECT_EQ(store.Source(), PrefsSource::Empty);
            EXPECT_EQ(store.GetInt("OpenLevel", 1), 1);
            EXPECT_EQ(FilesContaining(dir, ".damaged-").size(), 2u);
            auto warnings = LoggedAt(trace, "warning");
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("starting from the defaults"), std::string::npos);
            continue;
        }
        damage.apply(file);
        std::vector<uint8_t> damagedBytes = ReadBytes(file);

        TraceCapture trace;
        PrefsStore store(DefIn(dir));
        EXPECT_EQ(store.Source(), PrefsSource::Backup);
        EXPECT_EQ(store.FindInt("OpenLevel"), 3);
        EXPECT_EQ(store.FindText("UserId"), "FIRST");

        auto aside = FilesContaining(dir, ".damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
        EXPECT_FALSE(fs::exists(file));
        auto warnings = LoggedAt(trace, "warning");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos);
        EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos);
        EXPECT_NE(warnings[0].find("continuing from the backup"), std::string::npos);

        // The next save rebuilds the main file and leaves the damaged copy alone.
        store.SetInt("OpenLevel", 5);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
        EXPECT_EQ(PrefsStore(DefIn(dir)).FindInt("OpenLevel"), 5);
    }
}

TEST(PrefsStore, DamagedFileWithoutBackupStartsFromTheDefaults)
{
    fs::path dir = FreshTestFolder();
    {
        PrefsStore store(DefIn(dir));
        store.SetInt("OpenLevel", 9);
        ASSERT_TRUE(store.Save());
    }
    FlipMiddleByte(dir / PrefsFileName);
    TraceCapture trace;
    PrefsStore store(DefIn(dir));
    EXPECT_EQ(store.Source(), PrefsSource::Empty);
    EXPECT_EQ(store.GetInt("OpenLevel", 1), 1);
    EXPECT_EQ(FilesContaining(dir, ".damaged-").size(), 1u);
    auto warnings = LoggedAt(trace, "warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("starting from the defaults"), std::string::npos);
}

TEST(PrefsStore, DamagedFileAndDamagedBackupAreBothKept)
{
    fs::path dir = FreshTestFolder();
    SaveTwoStates(dir, std::string(DefaultPrefsPassPhrase));
    PrefsStore probe(DefIn(dir));  // not yet damaged: only to learn the backup's name
    fs::path backup = probe.BackupPath();
    FlipMiddleByte(dir / PrefsFileName);
    CutInHalf(backup);

    PrefsStore store(DefIn(dir));
    EXPECT_EQ(store.Source(), PrefsSource::Empty);
    EXPECT_EQ(FilesContaining(dir, ".damaged-").size(), 2u);
    // Saving twice must not turn a damaged copy into the new backup or overwrite it.
    store.SetInt("OpenLevel", 2);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FilesContaining(dir, ".damaged-").size(), 2u);
    EXPECT_EQ(PrefsStore(DefIn(dir)).FindInt("OpenLevel"), 2);
}

TEST(PrefsStore, RepeatedDamageInOneSecondGetsSeparateNames)
{
    fs::path dir = FreshTestFolder();
    for (int round = 0; round < 3; ++round) {
        PrefsStore store(DefIn(dir));
        store.SetInt("Round", round);
        ASSERT_TRUE(store.Save());
        fs::remove(store.BackupPath());
        FlipMiddleByte(store.Path());
        PrefsStore reopened(DefIn(dir));
        EXPECT_EQ(reopened.Source(), PrefsSource::Empty);
    }
    EXPECT_EQ(FilesContaining(dir, ".damaged-").size(), 3u);
}

TEST(PrefsStore, FailedSaveKeepsTheStateAndIsLoggedOncePerRun)
{
    fs::path dir = FreshTestFolder() / "not-yet";
    PrefsStore store(DefIn(dir));
    store.SetInt("TotalGameTime", 10);
    TraceCapture trace;
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(LoggedAt(trace, "error").size(), 1u);
    EXPECT_EQ(store.FindInt("TotalGameTime"), 10);

    fs::create_directories(dir);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(LoggedAt(trace, "info"), (std::vector<std::string>{"Preferences: saving works again"}));
    EXPECT_EQ(PrefsStore(DefIn(dir)).FindInt("TotalGameTime"), 10);
    EXPECT_FALSE(fs::exists(dir / (std::string(PrefsFileName) + ".tmp")));
}

// Background saves: the file ends with the latest state whichever way it was saved last, a save
// that waits behind another is superseded rather than written late over a newer one, a failure is
// logged as a failed Save is, and the destructor writes what is still waiting.
TEST(PrefsStore, BackgroundSavesEndWithTheLatestStateAndReportFailures)
{
    fs::path dir = FreshTestFolder();
    {
        PrefsStore store(DefIn(dir));
        for (int32_t second = 1; second <= 50; ++second) {
            store.SetInt("TotalGameTime", second);
            ASSERT_TRUE(store.SaveInBackground());
        }
        store.SetInt("OpenLevel", 4);
        ASSERT_TRUE(store.Save()); // must not be overwritten by a background save still waiting
        EXPECT_EQ(PrefsStore(DefIn(dir)).FindInt("OpenLevel"), 4);
        EXPECT_EQ(PrefsStore(DefIn(dir)).FindInt("TotalGameTime"), 50);
        store.SetInt("TotalGameTime", 51);
        ASSERT_TRUE(store.SaveInBackground());
    }
    EXPECT_EQ(PrefsStore(DefIn(dir)).FindInt("TotalGameTime"), 51) << "the destructor finishes the last write";

    fs::path missing = FreshTestFolder() / "not-yet";
    PrefsStore store(DefIn(missing));
    TraceCapture trace;
    store.SetInt("TotalGameTime", 10);
    EXPECT_TRUE(store.SaveInBackground());
    store.FinishBackgroundSave();
    EXPECT_EQ(LoggedAt(trace, "error").size(), 1u);
    fs::create_directories(missing);
    EXPECT_TRUE(store.SaveInBackground());
    store.FinishBackgroundSave();
    EXPECT_EQ(LoggedAt(trace, "info"), (std::vector<std::string>{"Preferences: saving works again"}));
    EXPECT_EQ(PrefsStore(DefIn(missing)).FindInt("TotalGameTime"), 10);
}

// Makes `file` impossible to rename, or lets it go again: a read-only folder for ordinary users,
// the immutable flag for root, who ignores folder permissions. False when the system refuses.
bool PinInPlace(const fs::path& file, bool pin)
{
    if (::geteuid() != 0)
        return ::chmod(file.parent_path().c_str(), pin ? 0500 : 0700) == 0;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = pin ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// When a damaged file cannot be moved out of the way, saving would destroy it: the store refuses.
TEST(PrefsStore, RefusesToSaveOverADamagedFileItCouldNotMoveAside)
{
    fs::path dir = FreshTestFolder();
    {
        PrefsStore store(DefIn(dir));
        store.SetInt("OpenLevel", 9);
        ASSERT_TRUE(store.Save());
    }
    FlipMiddleByte(dir / PrefsFileName);
    std::vector<uint8_t> damaged = ReadBytes(dir / PrefsFileName);
    if (!PinInPlace(dir / PrefsFileName, true))
        GTEST_SKIP() << "this file system cannot keep a file from being renamed";
    PrefsStore store(DefIn(dir));
    // Movable again, so only the store's own refusal can keep the damaged file from being replaced.
    ASSERT_TRUE(PinInPlace(dir / PrefsFileName, false));
    TraceCapture trace;
    store.SetInt("OpenLevel", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(dir / PrefsFileName), damaged);
    auto errors = LoggedAt(trace, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not be moved aside"), std::string::npos);
}

} // namespace
} // namespace hk
