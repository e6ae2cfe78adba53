// The remote settings' sequence and the flavour-dependent keys, with a configuration service the
// test answers by hand.
#include "services/ServicesFixture.h"

#include <gtest/gtest.h>

using hk::ConfigRequestStatus;
using hk::RemoteSettings;
using hk::test::ServicesWorld;

// Sign-in holds from the start, so the network is the one thing left to wait for, and the fetch
// may come only once it is back.
TEST(RemoteSettings, SignedInButOfflineWaitsForTheNetworkThenFetchesASecondLater)
{
    ServicesWorld w;
    w.cloud->state = hk::CloudState::Initialized;
    w.cloud->signedIn = true;
    w.net->reachable = false;
    w.Boot({"Internet", "RemoteSettings"});
    w.t.Run(2.0);
    // Comparing the whole list also shows that two seconds of waiting log the line once, not once
    // a frame.
    EXPECT_EQ(w.LogsStartingWith("Remote Settings Status"),
              std::vector<std::string>{"Remote Settings Status: Waiting Internet..."});
    EXPECT_EQ(w.config->fetches, 0);
    w.net->reachable = true;
    // Long enough for the network's return to be noticed and for the one-second delay that
    // follows; the difference of log times below measures that delay by itself.
    w.t.Run(1.5);
    EXPECT_EQ(w.config->fetches, 1);
    EXPECT_NEAR(w.LoggedAt("Remote Settings Status: Fetching settings...") - w.LoggedAt("Internet Status: Online"), 1.0, 0.05);
    w.config->Answer(ConfigRequestStatus::Success, {{"RateAppAfterLevel", 7}});
    w.t.Step(2);
    EXPECT_EQ(RemoteSettings::RateAppAfterLevel, 7);
    EXPECT_TRUE(RemoteSettings::IsFetched);
}

TEST(RemoteSettings, EachStoreReadsItsOwnMarkerKeysWithConstantDefaults)
{
    const nlohmann::json all{{"GooglePlayLevelCompleteMarkerA", 5}, {"GooglePlayCVLevelCompleteMarkerA", 6},
                             {"AppStoreLevelCompleteMarkerA", 7}, {"AppStoreCVLevelCompleteMarkerA", 8}};
    const struct {
        const char* flavour;
        nlohmann::json answer;
        int32_t marker, cv;
        std::vector<std::string> lines; // the marker lines among the Variable lines
    } cases[] = {
        {"AndroidGooglePlay", all, 5, 6, {"Remote Settings Variable: GooglePlayLevelCompleteMarkerA = 5"}},
        {"IOSAppStore", all, 7, 8,
         {"Remote Settings Variable: AppStoreLevelCompleteMarkerA = 7", "Remote Settings Variable: AppStoreCVLevelCompleteMarkerA = 8"}},
        {"AndroidSber", all, 99, 98, {}},
        // Lacking its keys, a store flavour falls back to the constants, not to what the members held.
        {"AndroidGooglePlay", nlohmann::json::object(), 60, 63, {"Remote Settings Variable: GooglePlayLevelCompleteMarkerA = 60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flavour) + " " + c.answer.dump());
        ServicesWorld w(c.flavour);
        w.cloud->state = hk::CloudState::Initialized;
        w.cloud->signedIn = true;
        // Set after the fixture's reset, to values that no answer carries. The Sber row must still
        // show 99 and 98, while the last row must show 60 and 63, so a fallback that kept the old
        // members would fail.
        RemoteSettings::LevelCompleteMarkerA = 99;
        RemoteSettings::CVLevelCompleteMarkerA = 98;
        w.Boot({"Internet", "RemoteSettings"});
        w.t.Run(1.5);
        // Stops the test if nothing was fetched, since Answer would then have no request to
        // complete.
        ASSERT_EQ(w.config->fetches, 1);
        w.config->Answer(ConfigRequestStatus::Success, c.answer);
        w.t.Step(2);
        EXPECT_EQ(RemoteSettings::LevelCompleteMarkerA, c.marker);
        EXPECT_EQ(RemoteSettings::CVLevelCompleteMarkerA, c.cv);
        std::vector<std::string> markerLines;
        for (const auto& l : w.LogsStartingWith("Remote Settings Variable")) {
            // Both forms of the key contain MarkerA, so a CV line would be caught too: the Google
            // Play rows expect the CV value to be taken (6, then 63) but only the plain marker to
            // be logged.
            if (l.find("MarkerA") != std::string::npos) markerLines.push_back(l);
        }
        EXPECT_EQ(markerLines, c.lines);
    }
}
