// The level solver: it must find a winning press sequence where one is easy to find, prove it from
// launch at every screen shape, and say plainly when it found none.
#include "support/RunGame.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// A status of -1 means that the tool gave no exit code, because the pipe did not open or a signal
// ended it. It cannot be confused with the codes 0, 1 and 2 the tests expect.
struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs leveltool with `env` (NAME=value ...) before it; standard error is dropped (the game's log).
ToolRun RunLevelTool(const std::string& env, const std::string& args)
{
    // The assignments stand before the command, so they hold for this one process only. Both `env`
    // and `args` reach the shell as they are, and callers must quote their own paths.
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=PASSIVE " + env + " '" +
                      std::string(LEVELTOOL_BINARY) + "' " + args + " 2>/dev/null";
    ToolRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    // Reads to the end of the output before pclose, so a tool that prints more than the pipe holds
    // is not left blocked.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) run.out.append(buf.data(), n);
    int rc = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(Solver, FindsAndProvesASolutionOfASimpleLevelAndRecordsItsDifficulty)
{
    std::string dir = hk::test::FreshFolder("solver-simple");
    std::string out = dir + "/Level2.input", record = dir + "/Difficulty.json";
    ToolRun run = RunLevelTool("", "solve Level2 --attempts 60 --seconds 60 --seed 7 --out '" + out + "' --record '" + record + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("difficulty: "), std::string::npos) << run.out;
    for (const char* shape : {"4x3   passed", "16x9  passed", "20x9  passed"}) EXPECT_NE(run.out.find(shape), std::string::npos) << run.out;
    std::string script = ReadAll(out);
    EXPECT_NE(script.find("downw 1"), std::string::npos) << script;
    nlohmann::json d = nlohmann::json::parse(ReadAll(record));
    ASSERT_TRUE(d.contains("2")) << d.dump();
    // All 60 attempts are counted although a winner was found, since the share of winning
    // sequences is taken over the whole search.
    EXPECT_EQ(d["2"]["attempts"], 60);
    EXPECT_GT(d["2"]["share"].get<double>(), 0.0);
    EXPECT_GE(d["2"]["fewest"].get<int>(), 1);

    // The same seed searches the same sequences.
    ToolRun again = RunLevelTool("", "solve Level2 --attempts 60 --seconds 60 --seed 7 --no-confirm");
    ASSERT_EQ(again.status, 0) << again.out;
    // Cuts out the difficulty line up to its line break, so that only the search results are
    // compared, not the confirmation which the second run skips.
    std::string first = run.out.substr(run.out.find("difficulty: "));
    first = first.substr(0, first.find('\n'));
    EXPECT_NE(again.out.find(first), std::string::npos) << again.out;
}

TEST(Solver, SaysSoWhenNoSequenceWinsALevelThatCannotBeWon)
{
    // Level 2 with its candy shut in a stone box: nothing the player does can touch it.
    std::string dir = hk::test::FreshFolder("solver-sealed");
    // Works on a copy of the whole content folder, so the shared level stays as it is.
    fs::copy(HOOKLING_SOURCE_CONTENT, dir + "/content", fs::copy_options::recursive);
    std::string level = dir + "/content/scenes/Level2.json";
    nlohmann::json scene = nlohmann::json::parse(ReadAll(level));
    // With positions as centres, the walls cover x 7.3 to 9.9 and y -1.6 to 1.0 and overlap at the
    // corners, which leaves no gap around the 1.8 by 1.8 space inside.
    for (const auto& [pos, size] : std::vector<std::pair<std::array<double, 2>, std::array<double, 2>>>{
             {{8.6, 0.8}, {2.6, 0.4}}, {{8.6, -1.4}, {2.6, 0.4}}, {{7.5, -0.3}, {0.4, 2.6}}, {{9.7, -0.3}, {0.4, 2.6}}})
        scene["objects"].push_back({{"prefab", "Wall"}, {"position", pos}, {"size", size}});
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool starts.
    std::ofstream(level) << scene.dump(1);
    std::string record = dir + "/Difficulty.json";
    ToolRun run = RunLevelTool("HOOKLING_CONTENT_DIR='" + dir + "/content'",
                               "solve 2 --attempts 15 --seconds 60 --record '" + record + "'");
    // 1 means the search ran and found nothing; 2 is kept for arguments the tool refuses.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("no winning sequence in 15 tries"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0.00 % of sequences win"), std::string::npos) << run.out;
    nlohmann::json d = nlohmann::json::parse(ReadAll(record));
    // A level without a win is still recorded, with 0 as its fewest presses, whereas a solved one
    // has at least 1.
    EXPECT_EQ(d["2"]["fewest"], 0);
}

TEST(Solver, RefusesBadBudgetsAndScenes)
{
    for (const char* args : {"solve Level2 --attempts 0", "solve Level2 --seconds -1", "solve Level2 --max-presses 6",
                             "solve Level2 --shape 5x4", "solve Sandbox", "solve 999"})
        EXPECT_EQ(RunLevelTool("", args).status, 2) << args;
}
