// Level files stay readable for the designers who edit them: no machine-written numbers.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

TEST(Content, LevelNumbersAreWrittenAsAPersonWouldWriteThem)
{
    namespace fs = std::filesystem;
    // Six or more decimals is a float printed by a program (1.5500000000000003), not a designer's
    // 1.55; `leveltool format FILE` rewrites such a file.
    const std::regex machineNumber(R"([0-9]\.[0-9]{6,})");
    int files = 0;
    {
        for (const auto& entry : fs::directory_iterator(std::string(HOOKLING_SOURCE_CONTENT) + "/scenes")) {
            std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".json" || name.rfind("Level", 0) != 0) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string s = text.str();
            std::smatch m;
            EXPECT_FALSE(std::regex_search(s, m, machineNumber)) << name << ": " << m.str() << "... (leveltool format " << name << ")";
            ++files;
        }
    }
    EXPECT_GE(files, 14);
}
