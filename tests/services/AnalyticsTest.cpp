// The analytics hub and its two services with scripted clients: start-up gates, milestones,
// typed parameters, and reports that wait for a start or are dropped after a failed one.
#include "services/ServicesFixture.h"

#include <gtest/gtest.h>

using hk::test::ServicesWorld;

namespace {

std::vector<std::string> Names(const hk::FakeAnalyticsClient& c)
{
    std::vector<std::string> out;
    for (const auto& l : c.logged) out.push_back(l.name);
    return out;
}

// Boots the hub and lets both services finish starting (the check passes when `available`).
void StartServices(ServicesWorld& w, bool available = true)
{
    w.Boot({"AnalyticsManager"});
    w.t.Run(2.1);
    ASSERT_TRUE(w.analytics->pendingCheck);
    w.analytics->pendingCheck(available ? hk::DependencyStatus::Available : hk::DependencyStatus::UnavailableMissing);
    w.t.Step(2);
}

} // namespace

TEST(AnalyticsHub, MilestonesFollowTheRemoteThresholdsAndOnlyFirstPasses)
{
    const struct {
        int level;
        bool first;
        std::vector<std::string> analytics;
        std::vector<std::string> attribution;
    } cases[] = {
        {20, true, {"levelCompleted", "fb_level_achievement_time_a"}, {"tj_level_achievement_a"}},
        {60, true, {"levelCompleted", "fb_level_marker_a", "fb_level_achievement_time_c"}, {"tj_level_marker_a", "tj_level_achievement_c"}},
        {20, false, {"levelCompleted"}, {}},
        {7, true, {"levelCompleted"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ServicesWorld w;
        hk::GameHooks::Current().totalsFromStart = [] { return true; };
        StartServices(w);
        hk::AnalyticsManager::OnLevelCompleted(c.level, c.first, false);
        w.t.Step(2);
        EXPECT_EQ(Names(*w.analytics), c.analytics);
        EXPECT_EQ(w.attribution->sent, c.attribution);
        if (c.level == 7) {
            EXPECT_EQ(*hk::StatusEntries::Text("Analytics", "Marker"), "");
            EXPECT_EQ(*hk::StatusEntries::Text("Analytics", "Achievement"), "");
        }
    }
}

TEST(AnalyticsHub, TheMilestoneEntriesNameTheirLevelTheTotalsAndOnIOSTheConversionValue)
{
    const struct {
        const char* platform;
        bool fromStart;
        const char* marker;
        const char* achievementLine;
    } cases[] = {
        {"desktop", true, "Level 60 Marker A",
         "Analytics Achievement: Lev60 AchC 754s!, LevelAchievementC sent at Level 60 with TotalGameTime 754 sec with a counting from start."},
        {"ios", false, "Level 60 Marker A CV 63",
         "Analytics Achievement: Lev60 AchC 754s?, LevelAchievementC sent at Level 60 with TotalGameTime 754 sec with a counting NOT from start."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        ServicesWorld w("Desktop", {{"platform", c.platform}});
        hk::GameHooks::Current().totalGameTime = [] { return 754; };
        hk::GameHooks::Current().totalsFromStart = [&] { return c.fromStart; };
        StartServices(w);
        hk::AnalyticsManager::OnLevelCompleted(60, true, false);
        w.t.Step(2);
        EXPECT_EQ(*hk::StatusEntries::Text("Analytics", "Marker"), c.marker);
        EXPECT_TRUE(w.Logged(std::string("Analytics Marker: ") + c.marker));
        EXPECT_TRUE(w.Logged(c.achievementLine));
    }
}

TEST(AnalyticsHub, TwoThresholdsOnOneLevelReportOnlyTheFirstLetter)
{
    ServicesWorld w;
    hk::RemoteSettings::LevelAchievementB = 20;
    StartServices(w);
    hk::AnalyticsManager::OnLevelCompleted(20, true, true);
    w.t.Step(2);
    EXPECT_EQ(w.attribution->sent, (std::vector<std::string>{"tj_level_achievement_a"}));
}

TEST(AnalyticsHub, TheLevelCompletedEventCarriesTypedParametersAndTheConsoleSaysSo)
{
    ServicesWorld w;
    hk::GameHooks::Current().levelScene = [](int32_t level) { return level == 11 ? 104 : level; };
    hk::GameHooks::Current().levelTime = [] { return 12.34f; };
    StartServices(w);
    hk::AnalyticsManager::OnLevelCompleted(11, true, false);
    w.t.Step(2);
    ASSERT_EQ(w.analytics->logged.size(), 1u);
    const auto& p = w.analytics->logged[0].parameters;
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].name, "levelIndex");
    EXPECT_EQ(std::get<int64_t>(p[0].value), 11);
    EXPECT_EQ(std::get<int64_t>(p[1].value), 104);
    EXPECT_EQ(std::get<int64_t>(p[2].value), 1);
    EXPECT_EQ(std::get<int64_t>(p[3].value), 0);
    EXPECT_EQ(p[4].name, "completionTime");
    EXPECT_DOUBLE_EQ(std::get<double>(p[4].value), 12.34000015258789);
    EXPECT_EQ(std::get<int64_t>(p[5].value), 0);
    EXPECT_TRUE(w.Logged("Analytics Event: Level 11 completed, levelIndex 11, levelScene 104, completedForTheFirstTime True, "
                         "completedWithSkip False, completionTime 12.34"));
}

TEST(AnalyticsHub, AchievementsWithoutCountedTotalsSkipOnlyTheAnalyticsEvent)
{
    ServicesWorld w;
    hk::GameHooks::Current().totalGameTime = [] { return 1234; };
    StartServices(w);
    hk::AnalyticsManager::OnLevelCompleted(40, true, false);
    w.t.Step(2);
    EXPECT_EQ(Names(*w.analytics), (std::vector<std::string>{"levelCompleted"}));
    EXPECT_EQ(w.attribution->sent, (std::vector<std::string>{"tj_level_achievement_b"}));
    EXPECT_TRUE(w.Logged("Analytics Achievement: Lev40 AchB 1234s?, LevelAchievementB sent at Level 40 with "
                         "TotalGameTime 1234 sec with a counting NOT from start."));
}

TEST(AnalyticsHub, ReportsWaitForTheStartAndAreDroppedAfterAFailedOne)
{
    {
        ServicesWorld w;
        w.Boot({"AnalyticsManager"});
        w.t.Run(1.0);
        hk::AnalyticsManager::SendNotificationTappedEvent("RETENTION7"); // a second before the check
        w.t.Run(1.5);
        EXPECT_TRUE(w.analytics->logged.empty());
        w.analytics->pendingCheck(hk::DependencyStatus::Available);
        w.t.Step(2);
        ASSERT_EQ(Names(*w.analytics), (std::vector<std::string>{"notificationTapped"}));
        EXPECT_EQ(std::get<std::string>(w.analytics->logged[0].parameters[0].value), "RETENTION7");
        EXPECT_TRUE(w.analytics->collecting);
        EXPECT_TRUE(w.Logged("Analytics Event: Notification RETENTION7 tapped"));
    }
    {
        ServicesWorld w;
        StartServices(w, false);
        EXPECT_TRUE(w.Logged("Analytics Firebase: Initialization failed, Dependency status: UnavailableMissing"));
        hk::AnalyticsManager::SendNotificationsPermissionAnswered(true);
        w.t.Step(3);
        EXPECT_TRUE(w.analytics->logged.empty());
    }
}

TEST(AnalyticsHub, TheConsentGateHoldsBothServicesOnTheStoreFlavoursOfPhones)
{
    const struct {
        const char* flavour;
        bool tv;
        bool gated;
    } cases[] = {
        {"AndroidGooglePlay", false, true}, {"IOSAppStore", false, true}, {"AndroidGooglePlay", true, false},
        {"AndroidSber", false, false}, {"Desktop", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flavour) + (c.tv ? " TV" : ""));
        ServicesWorld w(c.flavour, {{"television", c.tv}});
        w.Boot({"AnalyticsManager"});
        w.t.Run(3.0);
        EXPECT_EQ(w.Logged("Analytics Firebase: Waiting Applovin flow..."), c.gated);
        EXPECT_EQ(w.Logged("Analytics Tenjin: Waiting Applovin flow..."), c.gated);
        EXPECT_EQ(static_cast<bool>(w.analytics->pendingCheck), !c.gated);
        EXPECT_EQ(w.attribution->connects, c.gated ? 0 : 1);
    }
}

TEST(Attribution, ConnectsASecondAfterTheStartAndReconnectsOnReturnFromTheBackground)
{
    ServicesWorld w("AndroidGooglePlay", {{"television", true}});
    w.Boot({"AnalyticsManager"});
    hk::Focus::Set(false); // backgrounded before the first connection: nothing to reconnect
    hk::Focus::Set(true);
    w.t.Run(1.1);
    EXPECT_NEAR(w.LoggedAt("Analytics Tenjin: Connected, because the game started"), 1.0, 0.05);
    EXPECT_EQ(w.attribution->storeType, hk::AppStoreType::GooglePlay);
    EXPECT_TRUE(w.attribution->optedIn);
    EXPECT_EQ(w.attribution->connects, 1);
    hk::Focus::Set(false);
    hk::Focus::Set(true);
    w.t.Step();
    EXPECT_EQ(w.attribution->connects, 2);
    EXPECT_TRUE(w.Logged("Analytics Tenjin: Reconnected, because the game unpaused"));
}
