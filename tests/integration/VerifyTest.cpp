// The level verifier: replays stored solutions at every screen shape and says which won.
#include "app/Verify.h"
#include "support/RunGame.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using hk::test::RunHookling;

namespace {

bool HasLine(const hk::test::GameRun& run, const std::string& start)
{
    return std::any_of(run.text.begin(), run.text.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

} // namespace

TEST(Verify, ReplaysALevelAtEachShapeItIsAskedForAndTablesTheGameTime)
{
    auto run = RunHookling({"verify", "Level2", "--shape", "4x3", "--shape", "20x9"});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_TRUE(HasLine(run, "Level2     2      4x3    passed"));
    EXPECT_TRUE(HasLine(run, "Level2     2      20x9   passed"));
    EXPECT_FALSE(HasLine(run, "Level2     2      16x9"));
    EXPECT_TRUE(HasLine(run, "verify: 2 passed, 0 failed"));
}

TEST(Verify, ALevelWithoutASolutionFailsAndBadNamesAreRefused)
{
    auto missing = RunHookling({"verify", "Level999", "--shape", "16x9"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(HasLine(missing, "Level999   -      16x9   FAILED  no stored solution"));
    EXPECT_EQ(RunHookling({"verify", "Level2", "--shape", "5x4"}).status, 2);
    EXPECT_EQ(RunHookling({"verify", "Sandbox"}).status, 2);
}

TEST(Verify, AShapeOfItsOwnTakesItsOwnSolutionAndTheOthersTheCommonOne)
{
    namespace fs = std::filesystem;
    const auto& shapes = hk::VerifyShapes();
    ASSERT_EQ(shapes.size(), 3u);
    for (const hk::ScreenShape& shape : shapes) {
        std::string own = "Level84." + std::string(shape.tag) + ".input";
        std::string expected = fs::exists(std::string(HOOKLING_SOURCE_CONTENT) + "/solutions/" + own) ? own : "Level84.input";
        EXPECT_EQ(fs::path(hk::SolutionFor(84, shape)).filename().string(), expected) << shape.tag;
    }
    EXPECT_EQ(hk::SolutionFor(999, shapes[0]), "");
}
