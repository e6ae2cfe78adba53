// Kills a process in the middle of saving, many times, and checks that no saved state is ever lost.
#include "engine/prefs/PrefsStore.h"

#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace hk {
namespace {

namespace fs = std::filesystem;

constexpr int Kills = 200;
// Kills land anywhere from the child's start to a few saves in, so some hit the very first save.
constexpr int KillWindowInSaves = 4;
constexpr int MinKillWindowMicroseconds = 2000;    // covers fork and opening the store
constexpr int MaxKillWindowMicroseconds = 100000;  // keeps the test within seconds on a crawling machine

// Several keys of every type written together by save number `n`: a half-applied save shows up
// as keys that disagree.
void WriteState(PrefsStore& store, int32_t n)
{
    store.SetInt("SaveId", n);
    store.SetInt("Twice", 2 * n);
    store.SetFloat("Half", static_cast<float>(n) / 2);
    store.SetBool("Odd", n % 2 == 1);
    store.SetText("Label", "save-" + std::to_string(n));
}

void ExpectConsistent(const PrefsStore& store, int32_t n)
{
    if (n == 0) {
        // Killed before its first save (saves count from 1): nothing at all is stored.
        EXPECT_EQ(store.GetInt("Twice", -1), -1);
        EXPECT_EQ(store.FindText("Label"), std::nullopt);
        return;
    }
    EXPECT_EQ(store.GetInt("Twice", -1), 2 * n);
    EXPECT_EQ(store.GetFloat("Half", -1), static_cast<float>(n) / 2);
    EXPECT_EQ(store.GetBool("Odd", n % 2 == 0), n % 2 == 1);
    EXPECT_EQ(store.FindText("Label"), "save-" + std::to_string(n));
}

// Runs in the forked child: continues from the stored save number, saving as fast as it can and
// reporting every finished save on the pipe. Never returns.
[[noreturn]] void SaveForever(const PrefsStoreDef& def, int reportFd)
{
    PrefsStore store(def);
    for (int32_t n = store.GetInt("SaveId", 0) + 1;; ++n) {
        WriteState(store, n);
        if (!store.Save())
            ::_exit(2);
        // A write of 4 bytes to a pipe is atomic: the parent never sees half a number.
        if (::write(reportFd, &n, sizeof n) != sizeof n)
            ::_exit(3);
    }
}

// Returns the last save number the child reported before it died, or `none`.
int32_t LastReported(int readFd, int32_t none)
{
    int32_t last = none, n = 0;
    while (::read(readFd, &n, sizeof n) == sizeof n)
        last = n;
    return last;
}

TEST(PrefsStoreCrash, KeepsTheLastSavedStateThroughKillsAtRandomMoments)
{
    fs::path dir = test::FreshTestFolder();
    PrefsStoreDef def{dir / PrefsFileName, std::string(DefaultPrefsPassPhrase)};
    DerivePrefsKey(def.passPhrase);  // derive once here; the children inherit the memo

    // Scale the kill window to this disk: a slow flush must not leave every kill before the first save.
    auto started = std::chrono::steady_clock::now();
    {
        PrefsStore probe(PrefsStoreDef{dir / "probe.dat", def.passPhrase});
        for (int i = 0; i < KillWindowInSaves; ++i) {
            WriteState(probe, i);
            ASSERT_TRUE(probe.Save());
        }
    }
    auto probed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    int window = std::max(MinKillWindowMicroseconds, static_cast<int>(probed.count()));
    std::mt19937 random(12345);

    int32_t stored = 0;            // save number on the disk after the last kill
    int killsMidRun = 0;           // kills that landed with a save in flight or just done
    int killsDuringSave = 0;       // kills that left a save half written
    for (int kill = 0; kill < Kills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(def, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, window)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;
        int32_t confirmed = LastReported(fds[0], stored);
        ::close(fds[0]);
        // The staging file lives from the start of a save's write to its rename: the kill cut a save.
        // It stays in place while the store opens, as after a real crash.
        fs::path staging = dir / (std::string(PrefsFileName) + ".tmp-" + std::to_string(child));
        killsDuringSave += fs::exists(staging) ? 1 : 0;

        PrefsStore store(def);
        int32_t now = store.GetInt("SaveId", 0);
        SCOPED_TRACE(testing::Message() << "kill " << kill << ", confirmed save " << confirmed << ", found " << now);
        // Every reported save survives; at most the one in flight may be there on top.
        ASSERT_TRUE(now == confirmed || now == confirmed + 1);
        ExpectConsistent(store, now);
        if (now > 0) {
            ASSERT_EQ(store.Source(), PrefsSource::MainFile);
        }
        // The backup, when there is one, is an earlier complete state.
        if (fs::exists(store.BackupPath())) {
            PrefsStore backup(PrefsStoreDef{store.BackupPath(), def.passPhrase});
            ASSERT_EQ(backup.Source(), PrefsSource::MainFile);
            int32_t old = backup.GetInt("SaveId", 0);
            EXPECT_LE(old, now);
            ExpectConsistent(backup, old);
        }
        ASSERT_TRUE(test::FilesContaining(dir, ".damaged-").empty());
        killsMidRun += now > stored ? 1 : 0;
        fs::remove(staging);  // so the next kill is counted on its own
        // Follow the machine's pace: widen the window when a kill met no save (a busy disk flushes
        // slower than the probe said), narrow it again when one did. Settles near 4 kills in 5 mid-run.
        window = now == stored ? std::min(MaxKillWindowMicroseconds, window + window / 2)
                               : std::max(MinKillWindowMicroseconds, window - window / 10);
        stored = now;
    }
    // Guards against a child that never got to save: the kills must have met real saves, and many
    // of them must have cut one short (the flush is most of a save's time).
    EXPECT_GT(killsMidRun, Kills / 4);
    EXPECT_GT(killsDuringSave, Kills / 10);
    RecordProperty("killsMidRun", killsMidRun);
    RecordProperty("killsDuringSave", killsDuringSave);
}

} // namespace
} // namespace hk
