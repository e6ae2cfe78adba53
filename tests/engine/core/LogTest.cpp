// The log file: rotated at its size limit, long lines cut.
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

TEST(Log, TheFileRotatesAtItsLimitAndKeepsThreeOlderOnes)
{
    fs::path dir = fs::path(HOOKLING_TEST_TMP) / "log-rotation";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "hookling.log").string();
    hk::Log::SetConsoleLevel(hk::LogLevel::Error);
    hk::Log::OpenFile(path);
    const std::string line(1000, 'x');
    for (int i = 0; i < 6000; ++i) hk::Log::Info(line); // 6 MB: rotates five times
    hk::Log::Warn(std::string(1'000'000, 'b'));          // a megabyte of bad token
    hk::Log::CloseFile();
    hk::Log::SetConsoleLevel(hk::LogLevel::Info);

    uintmax_t total = 0;
    for (const char* name : {"hookling.log", "hookling.log.1", "hookling.log.2", "hookling.log.3"}) {
        ASSERT_TRUE(fs::exists(dir / name)) << name;
        EXPECT_LE(fs::file_size(dir / name), (1u << 20) + 2100) << name;
        total += fs::file_size(dir / name);
    }
    EXPECT_FALSE(fs::exists(dir / "hookling.log.4"));
    EXPECT_GT(total, 3u << 20);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("bbbb... (998000 more bytes)"), std::string::npos) << "the long line is cut";
}
