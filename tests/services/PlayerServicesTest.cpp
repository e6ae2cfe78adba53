// Player services and the connectivity watch with a scripted cloud platform and network report.
#include "services/ServicesFixture.h"

#include "engine/platform/Network.h"

#include <gtest/gtest.h>

using hk::test::ServicesWorld;

TEST(PlayerServices, StartsAndSignsInOneSecondAfterEachStepWasReached)
{
    ServicesWorld w;
    w.Boot({"Internet", "PlayerServices"});
    w.t.Run(3.0);
    EXPECT_EQ(w.LogsStartingWith("Player Services Status"),
              (std::vector<std::string>{"Player Services Status: Initializing...",
                                        "Player Services Status: Initialized production",
                                        "Player Services Status: Signing In...",
                                        "Player Services Status: Signed In production, PlayerId: (hidden)"}));
    EXPECT_NEAR(w.LoggedAt("Player Services Status: Initializing..."), 1.0, 0.05);
    EXPECT_NEAR(w.LoggedAt("Player Services Status: Signing In..."), 2.0, 0.05);
    EXPECT_EQ(w.cloud->environment, "production");
    EXPECT_TRUE(hk::PlayerServices::InitializedAndAuthorized());
    // The player id is never written anywhere.
    for (const auto& line : w.Logs()) EXPECT_EQ(line.find(w.cloud->playerId), std::string::npos) << line;
}

TEST(PlayerServices, TheDevelopmentOptionNamesTheEnvironmentEverywhere)
{
    ServicesWorld w;
    hk::GameHooks::Current().developerOption = [](const std::string& key) {
        return key == hk::PlayerServices::DevelopmentEnvironmentOption;
    };
    w.Boot({"Internet", "PlayerServices", "RemoteSettings"});
    w.t.Run(3.5);
    w.config->Answer(hk::ConfigRequestStatus::Success);
    w.t.Step(2);
    EXPECT_EQ(w.cloud->environment, "development");
    EXPECT_TRUE(w.Logged("Player Services Status: Signed In development, PlayerId: (hidden)"));
    EXPECT_TRUE(w.Logged("Remote Settings Status: Fetched development"));
}

TEST(PlayerServices, OfflineAtStartWaitsForTheNetworkAndAnExtraTriggerStartsNothingMore)
{
    ServicesWorld w;
    w.net->reachable = false;
    w.Boot({"Internet", "PlayerServices", "RemoteSettings"});
    w.t.Run(3.0);
    EXPECT_TRUE(w.Logged("Player Services Status: Waiting Internet..., to Initialize"));
    EXPECT_TRUE(w.Logged("Remote Settings Status: Waiting PlayerServices..."));
    EXPECT_EQ(w.cloud->initializeCalls, 0);
    w.net->reachable = true; // SwitchedOn also calls InitializeAndAuthorize: a start is under way
    w.t.Run(2.5);
    EXPECT_TRUE(w.Logged("Internet Status: Online"));
    EXPECT_EQ(w.cloud->initializeCalls, 1);
    EXPECT_NEAR(w.LoggedAt("Player Services Status: Initializing...") - w.LoggedAt("Internet Status: Online"), 1.0, 0.05);
    EXPECT_EQ(w.cloud->signInCalls, 1);
    w.t.Run(1.5);
    EXPECT_EQ(w.config->fetches, 1);
}

TEST(PlayerServices, AFailedSignInIsReportedAndTheNextTriggerSignsInAgain)
{
    ServicesWorld w;
    w.cloud->signInError = "rate limited";
    w.Boot({"Internet", "PlayerServices"});
    w.t.Run(3.0);
    EXPECT_TRUE(w.Logged("Player Services Status: Sign In failed, Message: rate limited"));
    EXPECT_FALSE(hk::PlayerServices::Authorized());
    hk::PlayerServices::instance->InitializeAndAuthorize(); // the game came back to the foreground
    w.t.Run(1.5);
    EXPECT_EQ(w.cloud->signInCalls, 2);
    EXPECT_TRUE(hk::PlayerServices::Authorized());
    w.cloud->Expire();
    w.t.Step();
    EXPECT_TRUE(w.Logged("Player Services Status: Expired"));
    EXPECT_FALSE(hk::PlayerServices::Authorized());
}

TEST(PlayerServices, AStartThatThrowsIsReportedAndNeverStopsTheGame)
{
    ServicesWorld w;
    w.cloud->initializeError = "ServicesInitializationException: no project";
    w.Boot({"Internet", "PlayerServices"});
    w.t.Run(3.0);
    EXPECT_TRUE(w.Logged("Player Services Status: Exception, ServicesInitializationException: no project"));
    EXPECT_EQ(w.cloud->signInCalls, 0);
}

TEST(PlayerServices, TheBrowserFlavourNeverStartsTheCloudOrFetches)
{
    ServicesWorld w("WebGLPoki");
    int fetched = 0;
    hk::RemoteSettings::Fetched.Subscribe([&] { ++fetched; });
    w.Boot({"Internet", "PlayerServices", "RemoteSettings"});
    w.t.Run(5.0);
    EXPECT_EQ(w.cloud->initializeCalls, 0);
    EXPECT_EQ(w.config->fetches, 0);
    EXPECT_EQ(fetched, 0);
    EXPECT_TRUE(w.LogsStartingWith("Remote Settings").empty());
}

TEST(Internet, EachChangeRaisesOneEventAndAWaitEndsASecondAfterTheNetworkIsBack)
{
    ServicesWorld w;
    w.net->reachable = false;
    w.Boot({"Internet"});
    int on = 0, off = 0;
    hk::Internet::SwitchedOn.Subscribe([&] { ++on; });
    hk::Internet::SwitchedOff.Subscribe([&] { ++off; });
    w.t.Step();
    EXPECT_EQ(*hk::StatusEntries::Text("Internet", "Status"), "Offline");
    bool waited = false;
    double doneAt = -1;
    auto wait = [&]() -> hk::Task {
        co_await hk::Internet::WaitForInternetSwitchedOn();
        waited = true;
        doneAt = hk::Time::unscaledTime;
    };
    wait();
    w.t.Run(1.0);
    EXPECT_FALSE(waited);
    w.net->reachable = true;
    w.t.Step();
    EXPECT_EQ(on, 1);
    EXPECT_EQ(*hk::StatusEntries::Text("Internet", "Status"), "Online");
    double backAt = hk::Time::unscaledTime;
    w.t.Run(1.2);
    EXPECT_TRUE(waited);
    EXPECT_NEAR(doneAt - backAt, 1.0, 0.05);
    // Lost and back within one frame: nothing seen.
    w.net->reachable = false;
    w.net->reachable = true;
    w.t.Step();
    w.net->reachable = false;
    w.t.Step();
    EXPECT_EQ(off, 1);
    EXPECT_EQ(on, 1);
}

TEST(Internet, TheDeviceProfileAndTheScriptOverrideTheMachinesInterfaces)
{
    hk::Network::scripted = false;
    hk::Device::SetProfile({{"network", false}});
    hk::InterfaceReachability r;
    EXPECT_FALSE(r.IsReachable());
    r.Poll(100.0); // the profile's answer stands for the whole run
    EXPECT_FALSE(r.IsReachable());
    // From a script's first `net` line on, the script alone decides.
    hk::Device::SetProfile(nlohmann::json::object());
    hk::Network::Script(true);
    EXPECT_TRUE(r.IsReachable());
    hk::Network::Script(false);
    r.Poll(200.0);
    EXPECT_FALSE(r.IsReachable());
    hk::Network::scripted = false;
    hk::Network::reachable = true;
}
