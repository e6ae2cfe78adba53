// Best times in the real game: a pass shows its time and "New best" the first time, a slower pass
// of the same level leaves the best as it was, across launches.
#include "app/Verify.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using hk::test::GameRun;
using hk::test::RunHookling;
using nlohmann::json;

// The second level of the shipped play order and its stored solution, moved `later` seconds on.
struct SecondLevel {
    int scene = 0;
    std::string solution;
};

// Rewrites each script line as its time plus `later` and the untouched rest, so with 0.5 a line
// "1.5 up 0" becomes "2 up 0". Blank lines and lines starting with # are dropped. A file that
// cannot be opened gives an empty solution without an error here.
SecondLevel ReadSecondLevel(double later)
{
    SecondLevel second;
    // The index is zero-based, so at(1) is the level the runs open with "--open-level 2".
    second.scene = hk::PlayOrder().at(1);
    std::string path = HOOKLING_SOURCE_CONTENT;
    path += "/solutions/Level" + std::to_string(second.scene) + ".input";
    std::ifstream file(path);
    std::string line;
    std::ostringstream moved;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        double t = 0;
        std::string rest;
        words >> t;
        // The rest keeps its leading space, which separates it from the new time when written
        // back.
        std::getline(words, rest);
        moved << (t + later) << rest << "\n";
    }
    second.solution = moved.str();
    return second;
}

// Gives a null json when the run traced no best time, so callers can tell a level that was not
// passed.
json BestLine(const GameRun& run)
{
    auto lines = run.OfKind("best");
    return lines.empty() ? json() : lines.front();
}

} // namespace

TEST(BestTimeLaunch, APassShowsItsTimeAndOnlyAFasterOneReplacesTheBest)
{
    // All three launches share this folder, which is how a stored best reaches the next one; their
    // order matters.
    std::string data = hk::test::FreshFolder("best-time");
    SecondLevel fast = ReadSecondLevel(0.0);
    SecondLevel slow = ReadSecondLevel(0.5);
    ASSERT_GT(fast.scene, 0);
    auto play = [&](const std::string& solution, const char* name) {
        return RunHookling({"--headless", "--trace", "--data-dir", data, "--open-level", "2", "--seconds", "14",
                            "--input", hk::test::WriteFile(data, name, solution)});
    };

    GameRun first = play(fast.solution, "fast.input");
    ASSERT_EQ(first.status, 0) << first.stderrText;
    json best = BestLine(first);
    ASSERT_FALSE(best.is_null()) << "the level was not passed";
    EXPECT_EQ(best["scene"], fast.scene);
    EXPECT_TRUE(best["newBest"]);
    EXPECT_FALSE(best.contains("before"));
    bool bannerShown = false;
    // Equal trace times tie the banner to the pass itself, not to a later showing.
    for (const json& v : first.OfKind("view"))
        bannerShown |= v["name"] == "PassBanner" && v["op"] == "show" && v["t"] == best["t"];
    EXPECT_TRUE(bannerShown) << "the banner comes with the pass";
    const double firstSeconds = best["seconds"];

    GameRun second = play(slow.solution, "slow.input");
    json slower = BestLine(second);
    ASSERT_FALSE(slower.is_null());
    // Every input comes 0.5 s later, so the attempt lasts that much longer.
    EXPECT_NEAR(slower["seconds"].get<double>(), firstSeconds + 0.5, 0.05) << "the attempt clock, not the launch's";
    EXPECT_FALSE(slower["newBest"]);
    EXPECT_DOUBLE_EQ(slower["before"].get<double>(), firstSeconds);

    // Replaying the fast script reveals what is stored: "before" would be about 0.5 s higher had
    // the slower pass been saved.
    GameRun third = play(fast.solution, "fast.input");
    EXPECT_DOUBLE_EQ(BestLine(third)["before"].get<double>(), firstSeconds) << "the slower pass did not replace it";
}
