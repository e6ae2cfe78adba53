// --watch: saving a level or a prefab rebuilds the scene in place; a broken save keeps the running one.
#include "app/SceneWatch.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A content folder of its own: the watched scene uses one prefab, so both kinds of file are edited.
class SceneWatchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::string(HOOKLING_TEST_TMP) + "/content-watch";
        fs::remove_all(root);
        fs::create_directories(root + "/scenes");
        fs::create_directories(root + "/prefabs");
        fs::copy_file(std::string(HOOKLING_SOURCE_CONTENT) + "/project.json", root + "/project.json");
        Save("prefabs/Post.json", R"({"name": "Post", "children": [{"name": "Top"}]})");
        Save("scenes/W.json", R"({"objects": [{"name": "A"}, {"prefab": "Post"}]})");
        saved = hk::Content::Root();
        hk::Content::SetRoot(root);
        hk::SceneLoader::ClearCache();
        logId = hk::Log::AddListener([this](hk::LogLevel, std::string_view text) { log += std::string(text) + "\n"; });
    }
    void TearDown() override
    {
        hk::Log::RemoveListener(logId);
        hk::Content::SetRoot(saved);
        hk::SceneLoader::ClearCache();
    }
    // Each save is dated a second later than the last: file clocks may be coarser than a test.
    void Save(const std::string& file, const std::string& text)
    {
        std::ofstream(root + "/" + file) << text;
        stamp = stamp == fs::file_time_type{} ? fs::last_write_time(root + "/" + file) : stamp + std::chrono::seconds(1);
        fs::last_write_time(root + "/" + file, stamp);
    }
    std::string root, saved, log;
    fs::file_time_type stamp{};
    int logId = 0;
};

} // namespace

TEST_F(SceneWatchFolder, SavesRebuildTheSceneAndABrokenSaveKeepsTheRunningOne)
{
    hk::test::TestWorld t;
    ASSERT_NE(t.world.LoadSceneNow("W"), nullptr);
    hk::SceneWatch watch("W");
    double now = 0;
    auto look = [&] {
        now += hk::SceneWatch::interval;
        watch.Poll(t.world, now);
        t.Step();
    };
    auto scene = [&] { return t.world.GetSceneByName("W"); };

    look();
    EXPECT_EQ(watch.Reloads(), 0) << "nothing changed";

    Save("scenes/W.json", R"({"objects": [{"name": "B"}, {"prefab": "Post"}]})");
    watch.Poll(t.world, now + hk::SceneWatch::interval / 2); // between two looks: not yet
    EXPECT_EQ(watch.Reloads(), 0);
    look();
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(t.world.SceneCount(), 1) << "the old scene is gone, not kept beside the new one";
    EXPECT_EQ(scene()->Find("A"), nullptr);
    EXPECT_NE(scene()->Find("B"), nullptr);

    Save("prefabs/Post.json", R"({"name": "Post", "children": [{"name": "Cap"}]})");
    look();
    EXPECT_EQ(watch.Reloads(), 2);
    ASSERT_NE(scene(), nullptr);
    EXPECT_NE(scene()->Find("Post/Cap"), nullptr) << "a prefab edit shows without restarting (its cache is dropped)";

    Save("scenes/W.json", R"({"objects": [{"name": "C"}, )");
    look();
    EXPECT_EQ(watch.Reloads(), 2);
    ASSERT_NE(scene(), nullptr);
    EXPECT_NE(scene()->Find("B"), nullptr);
    EXPECT_NE(log.find("the running scene stays"), std::string::npos) << log;

    // A scene that parses but does not build (a prefab that is not there) is reported, and the
    // next good save brings the level back.
    Save("scenes/W.json", R"({"objects": [{"prefab": "Missing"}]})");
    look();
    EXPECT_NE(log.find("Watch: W did not load"), std::string::npos) << log;
    Save("scenes/W.json", R"({"objects": [{"name": "D"}]})");
    look();
    ASSERT_NE(scene(), nullptr);
    EXPECT_NE(scene()->Find("D"), nullptr);
}
