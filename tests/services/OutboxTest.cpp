// The outbox file: bounded, kept across launches, and robust to a damaged file left from before;
// the attribution key that goes with its batches.
#include "services/analytics/Endpoints.h"
#include "services/analytics/Outbox.h"

#include "support/RunGame.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::vector<nlohmann::json> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<nlohmann::json> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

hk::OutboxDef Def(const std::string& file, size_t maxEvents)
{
    hk::OutboxDef def;
    def.service = "analytics";
    def.file = file;
    def.maxEvents = maxEvents;
    return def;
}

} // namespace

TEST(Outbox, AFullOutboxDropsItsOldestEventsAndTheFileFollows)
{
    std::string file = hk::test::FreshFolder("outbox-full") + "/outbox.jsonl";
    hk::Outbox box(Def(file, 20));
    for (int i = 0; i < 45; ++i) box.Add("levelCompleted", {{"levelIndex", i}});
    EXPECT_LE(box.Pending(), 20u);
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), box.Pending());
    EXPECT_EQ(lines.back()["params"]["levelIndex"], 44);
    EXPECT_GT(lines.front()["params"]["levelIndex"].get<int>(), 20); // the oldest went first
}

TEST(Outbox, ANextLaunchFindsWhatWasLeftAndSkipsDamagedLines)
{
    std::string folder = hk::test::FreshFolder("outbox-later");
    std::string file = folder + "/outbox.jsonl";
    {
        hk::Outbox box(Def(file, 100));
        box.Add("fb_level_marker_a", nlohmann::json::object());
    }
    std::ofstream(file, std::ios::app) << "{\"event\": \"cut sh\n[1, 2]\n{\"no event\": 1}\n";
    hk::Outbox again(Def(file, 100));
    EXPECT_EQ(again.Pending(), 1u);
    auto lines = Lines(file); // the damaged lines are gone from the file too
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "fb_level_marker_a");
}

TEST(Outbox, AnEndpointThatIsNoWebUrlIsNeverUsed)
{
    std::string file = hk::test::FreshFolder("outbox-url") + "/outbox.jsonl";
    hk::OutboxDef def = Def(file, 100);
    def.endpoint = "file:///etc/passwd";
    hk::Outbox box(def);
    box.Add("levelCompleted", nlohmann::json::object());
    box.Pump(100.0);
    EXPECT_FALSE(box.Sending());
    EXPECT_TRUE(box.Def().endpoint.empty());
}

TEST(Outbox, TheAttributionKeyFromTheEnvironmentIsCheckedWithoutBeingShown)
{
    const char* variable = hk::Endpoints::AttributionSdkKeyVariable;
    const struct {
        std::string key;
        bool accepted;
    } cases[] = {
        {"", true}, // none: batches go without a key
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", false},  // 31 characters
        {"abcdefghijklmnopqrstuvwxyz012345", false}, // lower case
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\r\n", false}, // would end the header line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ::setenv(variable, c.key.c_str(), 1);
        std::string error;
        EXPECT_EQ(hk::Endpoints::CheckAttributionSdkKey(error), c.accepted);
        if (!c.key.empty()) {
            EXPECT_EQ(hk::Endpoints::AttributionSdkKey(), c.key);
        }
        if (!c.accepted) {
            EXPECT_NE(error.find(variable), std::string::npos) << error;
            EXPECT_EQ(error.find(c.key), std::string::npos) << error;
        }
    }
    ::unsetenv(variable);
}
