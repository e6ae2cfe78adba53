// The custom data text and the settled user id, with the attribution records arriving late.
#include "services/ServicesFixture.h"

#include <gtest/gtest.h>
#include <regex>

using hk::test::ServicesWorld;

namespace {

// Progress kept in memory, as the game's local store would keep it.
struct Store {
    std::optional<std::string> first, user;
    void Hook()
    {
        hk::GameHooks& h = hk::GameHooks::Current();
        h.firstOpenTime = [this] { return first; };
        h.setFirstOpenTime = [this](const std::string& t) { first = t; };
        h.userId = [this] { return user; };
        h.setUserId = [this](const std::string& id) { user = id; };
    }
};

} // namespace

TEST(CustomData, AFreshInstallGetsARandomIdAndEightEmptyFieldsUntilTheRecordsArrive)
{
    ServicesWorld w("Desktop");
    Store store;
    store.Hook();
    w.Boot({"CustomData", "AnalyticsManager"});
    w.t.Step();
    ASSERT_TRUE(store.user);
    EXPECT_TRUE(std::regex_match(*store.user, std::regex("[A-Z0-9]{16}")));
    ASSERT_TRUE(store.first);
    EXPECT_TRUE(std::regex_match(*store.first, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    EXPECT_EQ(w.attribution->customerUserId, *store.user);
    EXPECT_EQ(*hk::StatusEntries::Text("CustomData", "UserId"), "Randomly generated");
    EXPECT_EQ(*hk::CustomData::Data, "v3%%0.1.0%%" + *store.first + "%%" + *store.user + "%%%%%%%%%%%%%%%%");
    EXPECT_EQ(*hk::StatusEntries::Text("CustomData", "Data"), "Generated ATT=0, DEEP=0");

    // The deep link first, then the attribution record: the text is composed again each time.
    w.attribution->deeplinkWaiting({{"ad_network", "deepnet"}, {"referrer", "friend"}});
    w.t.Step(3);
    EXPECT_EQ(*hk::StatusEntries::Text("CustomData", "Data"), "Generated ATT=0, DEEP=1");
    EXPECT_TRUE(w.Logged("CustomData DeeplinkData: referrer = friend"));
    w.attribution->attributionWaiting({{"advertising_id", "ad-1"}, {"campaign_id", "c-7"}, {"ad_network", "net"},
                                       {"site_id", "s-2"}, {"creative_name", "cr"}});
    w.t.Step(3);
    EXPECT_EQ(*hk::StatusEntries::Text("CustomData", "Data"), "Generated ATT=1, DEEP=1");
    EXPECT_EQ(*hk::CustomData::Data, "v3%%0.1.0%%" + *store.first + "%%" + *store.user +
                                         "%%ad-1%%c-7%%net%%%%s-2%%cr%%deepnet%%friend");
    // Each record is logged once per run.
    auto logs = w.Logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "CustomData DeeplinkData: referrer = friend"), 1);
}

TEST(CustomData, TheNextLaunchTakesTheStoredIdAndAnAndroidServiceIdWins)
{
    {
        ServicesWorld w("AndroidSber", {{"platform", "ios"}});
        Store store{"2026-01-02 03:04:05", "STOREDID12345678"};
        store.Hook();
        w.Boot({"CustomData"});
        w.t.Step();
        EXPECT_EQ(*hk::StatusEntries::Text("CustomData", "UserId"), "Taken from local save");
        EXPECT_EQ(w.attribution->customerUserId, "STOREDID12345678");
        EXPECT_EQ(*store.first, "2026-01-02 03:04:05");
    }
    {
        ServicesWorld w("AndroidSber", {{"platform", "android"}});
        Store store{"2026-01-02 03:04:05", "STOREDID12345678"};
        store.Hook();
        w.attribution->customerUserId = "SERVICEKNOWSME";
        w.Boot({"CustomData", "AnalyticsManager"});
        w.t.Step();
        EXPECT_EQ(*hk::StatusEntries::Text("CustomData", "UserId"), "Waiting Tenjin...");
        EXPECT_EQ(*hk::StatusEntries::Text("CustomData", "Data"), "Waiting UserId...");
        w.t.Run(1.2); // the attribution service connects a second after the start
        EXPECT_EQ(*hk::StatusEntries::Text("CustomData", "UserId"), "Taken from Tenjin");
        EXPECT_EQ(*store.user, "SERVICEKNOWSME");
    }
}
