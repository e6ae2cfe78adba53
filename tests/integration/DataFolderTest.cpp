// The data folder against hostile neighbours: special files in place of saves, a second copy of
// the game, leftovers of a killed run.
#include "engine/prefs/PrefsStore.h"
#include "support/RunGame.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using hk::test::FreshFolder;
using hk::test::RunHookling;

// A FIFO blocked start-up forever; a link to /dev/zero read until memory ran out.
TEST(DataFolder, SpecialFilesInPlaceOfTheSaveAreRefusedAndPlayGoesOn)
{
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string data = FreshFolder("special-save");
        c.make(fs::path(data) / hk::PrefsFileName);
        auto run = RunHookling({"--headless", "--seconds", "0.5", "--trace", "--data-dir", data});
        EXPECT_EQ(run.status, 0) << run.stderrText;
        EXPECT_NE(run.stderrText.find("prefs.dat"), std::string::npos) << run.stderrText;
    }
}

TEST(DataFolder, ASecondCopyOnTheSameFolderSaysSoAndLeavesItAlone)
{
    std::string data = FreshFolder("locked");
    int fd = ::open((data + "/hookling.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::write(fd, "4242\n", 5), 5);
    auto second = RunHookling({"--headless", "--seconds", "0.5", "--open-level", "3", "--data-dir", data});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.stderrText.find("another copy of Hookling (process 4242) is using the data folder"), std::string::npos)
        << second.stderrText;
    EXPECT_FALSE(fs::exists(fs::path(data) / hk::PrefsFileName)) << "the second copy saved nothing";
    ::close(fd);

    // A killed run's staging file is cleared by the next start; the lock is free again.
    std::ofstream(fs::path(data) / (std::string(hk::PrefsFileName) + ".tmp-99999")) << "half a save";
    auto next = RunHookling({"--headless", "--seconds", "0.5", "--open-level", "3", "--data-dir", data});
    EXPECT_EQ(next.status, 0) << next.stderrText;
    EXPECT_TRUE(fs::exists(fs::path(data) / hk::PrefsFileName));
    EXPECT_FALSE(fs::exists(fs::path(data) / (std::string(hk::PrefsFileName) + ".tmp-99999")));
}
