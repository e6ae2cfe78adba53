// The flavour answers, the retention notifications and the review prompt, each on the flavours
// and devices that have them and doing nothing on the others.
#include "services/ServicesFixture.h"

#include <gtest/gtest.h>

using hk::test::ServicesWorld;

// Each row has exactly one true column, so a flavour that also answered to another's test would
// fail.
TEST(GameVersion, EachFlavourAnswersItsOwnTestsOnly)
{
    const struct {
        const char* flavour;
        bool googlePlay, sber, appStore, web, desktop;
    } cases[] = {
        {"AndroidGooglePlay", true, false, false, false, false}, {"AndroidSber", false, true, false, false, false},
        {"IOSAppStore", false, false, true, false, false},       {"WebGLPoki", false, false, false, true, false},
        {"Desktop", false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flavour);
        // Constructing the world selects the flavour, and its end at the close of each round
        // resets it for the next row.
        ServicesWorld w(c.flavour);
        EXPECT_EQ(hk::GameVersion::BuildVersionName(), c.flavour);
        EXPECT_EQ(hk::GameVersion::IsAndroidGooglePlayVersion(), c.googlePlay);
        EXPECT_EQ(hk::GameVersion::IsAndroidSberVersion(), c.sber);
        EXPECT_EQ(hk::GameVersion::IsIOSAppStoreVersion(), c.appStore);
        EXPECT_EQ(hk::GameVersion::IsWebGLPokiVersion(), c.web);
        EXPECT_EQ(hk::GameVersion::IsWebGLVersion(), c.web);
        EXPECT_EQ(hk::GameVersion::IsDesktopVersion(), c.desktop);
    }
    hk::GameVersion::ResetForTests(); // no asset: Undefined, false to every test
    EXPECT_EQ(hk::GameVersion::BuildVersionName(), "Undefined");
    EXPECT_FALSE(hk::GameVersion::IsAndroidGooglePlayVersion() || hk::GameVersion::IsWebGLVersion());
}

// No ServicesWorld is used here, so the test changes the process-wide flavour and profile directly
// and has to put both back at its end.
TEST(GameVersion, AFlavourIsANameOfAShippedAssetAndTheProfileIsChecked)
{
    std::string error;
    // The two refusals differ in their error text: a name shaped like a path is refused as a name,
    // while a well-formed one is refused for having no asset.
    EXPECT_FALSE(hk::GameVersion::Select("../scenes/Main", error));
    EXPECT_NE(error.find("not a flavour name"), std::string::npos) << error;
    EXPECT_FALSE(hk::GameVersion::Select("Nintendo", error));
    EXPECT_NE(error.find("no flavour asset"), std::string::npos) << error;
    EXPECT_TRUE(hk::GameVersion::Select("", error)); // the build's own asset
    EXPECT_TRUE(hk::GameVersion::IsDesktopVersion());
    hk::Device::SetProfile({{"platform", "symbian"}});
    EXPECT_FALSE(hk::GameVersion::CheckProfile(error));
    EXPECT_NE(error.find("'platform'"), std::string::npos) << error;
    hk::Device::SetProfile({{"platform", "android"}});
    EXPECT_TRUE(hk::GameVersion::CheckProfile(error));
    // The flavour is still the desktop one selected above, so this answer comes from the device
    // profile and not from the flavour.
    EXPECT_TRUE(hk::GameVersion::IsAndroidPlatform());
    EXPECT_TRUE(hk::GameVersion::IsHandheldDevice());
    hk::Device::SetProfile(nlohmann::json::object());
    hk::GameVersion::ResetForTests();
}

// The text has two decimals unless they come out as zero: 0.999 rounds to 1.00 and shows as 1. The
// intent data is a whole number with halves going to the even side, so 2.5 gives 2 and 3.5 gives
// 4.
TEST(Notifications, DayTextsAndIntentDataRoundAsTheConsoleAndTheTapShowThem)
{
    const struct {
        float days;
        const char* text;
        int intent;
    } cases[] = {{2.5f, "2.50", 2}, {0.999f, "1", 1}, {3.5f, "3.50", 4}, {7.0f, "7", 7}, {1.25f, "1.25", 1}};
    for (const auto& c : cases) {
        hk::RemoteSettings::RetentionDaysNotification2 = c.days;
        EXPECT_EQ(hk::MobileNotifications::GetRetentionNotificationDaysString(2), c.text) << c.days;
        EXPECT_EQ(hk::MobileNotifications::RoundedDays(c.days), c.intent) << c.days;
    }
    hk::RemoteSettings::ResetForTests();
    // There are five reminders, so number 6 has no setting and yields 0 days.
    EXPECT_EQ(hk::MobileNotifications::GetRetentionNotificationDays(6), 0.0f);
}

// Follows one phone through a full cycle: focus lost too early, set-up, focus lost with five
// reminders posted, then a return by tapping one of them.
TEST(Notifications, AGooglePlayPhoneSchedulesFiveOnFocusLossAndCancelsThemOnReturn)
{
    ServicesWorld w("AndroidGooglePlay", {{"television", false}});
    auto* service = w.Install<hk::FakeNotificationService>(hk::NotificationServices::Set);
    // Must come after the world's constructor, which resets the settings. The other four reminders
    // keep their defaults, seen in the log line below as 1, 7, 14 and 30.
    hk::RemoteSettings::RetentionDaysNotification2 = 2.5f;
    w.Boot({"MobileNotifications"});
    hk::Focus::Set(false); // within the first 1.5 s: not set up yet, nothing scheduled
    EXPECT_TRUE(service->posted.empty());
    // Brings the focus back, so that the next loss is a real change from true to false.
    hk::Focus::Set(true);
    w.t.Run(1.6);
    ASSERT_TRUE(hk::MobileNotifications::IsInited());
    // Taken just before the reminders are posted, so the measured distance is 2.5 days plus the
    // moment between the two clock readings. The tolerance of 0.001 days is 86.4 seconds.
    auto before = std::chrono::system_clock::now();
    hk::Focus::Set(false);
    // An ASSERT, because the second entry is read by index below.
    ASSERT_EQ(service->posted.size(), 5u);
    EXPECT_TRUE(w.Logged("Notifications Retention notifications: Scheduled in 1 2.50 7 14 30 days"));
    const hk::Notification& second = service->posted[1];
    EXPECT_EQ(second.intentData, "2");
    EXPECT_EQ(second.channel, "RETENTION");
    EXPECT_EQ(second.smallIcon, "candy");
    EXPECT_EQ(second.largeIcon, "fluffy");
    EXPECT_EQ(second.color, (hk::Color{1.0f, 0.25f, 0.25f, 1.0f}));
    double days = std::chrono::duration<double>(second.fireTime - before).count() / 86400.0;
    EXPECT_NEAR(days, 2.5, 0.001);
    // Opened from the third reminder: reported, then everything is cancelled.
    w.analytics->pendingCheck = {};
    // The event text is the channel followed directly by the intent data: RETENTION and 7 become
    // RETENTION7.
    service->opened = hk::OpenedNotification{"RETENTION", "7"};
    hk::Focus::Set(true);
    EXPECT_TRUE(service->posted.empty());
    EXPECT_TRUE(w.Logged("Analytics Event: Notification RETENTION7 tapped"));
    EXPECT_TRUE(w.Logged("Notifications Retention notifications: , All notifications canceled"));
}

TEST(Notifications, ThePermissionIsAskedOnceALaunchAndEveryPathEndsTheStep)
{
    ServicesWorld w("AndroidGooglePlay", {{"television", false}});
    auto* service = w.Install<hk::FakeNotificationService>(hk::NotificationServices::Set);
    service->answer = hk::PermissionStatus::Allowed;
    w.Boot({"MobileNotifications", "AnalyticsManager"});
    int finished = 0;
    // A counter rather than a flag, so that a callback run twice would show. It is captured by
    // reference and must outlive the pending question.
    auto done = [&] { ++finished; };
    hk::MobileNotifications::RequestPermissionIfNeeded(done);
    EXPECT_EQ(finished, 0); // the question is up
    w.t.Step(5);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(w.Logged("Analytics Event: Notifications allowed"));
    EXPECT_EQ(*hk::StatusEntries::Text("Notifications", "Permission"), "Allowed");
    // Denied later on (in the system's settings): not asked again in this launch.
    service->permission = hk::PermissionStatus::Denied;
    hk::MobileNotifications::RequestPermissionIfNeeded(done);
    // No frame has run since the call, so the callback came from within it; the zero below shows
    // that no new question was started.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(service->pendingFrames, 0);
}

// Every row must end the permission step exactly once, since a caller waiting for the callback
// would otherwise hang. The App Store row still logs the cancel line, though its service is not
// called.
TEST(Notifications, OtherFlavoursAndTelevisionsDoNothingButEndThePermissionStepAtOnce)
{
    const struct {
        const char* flavour;
        bool tv;
        bool cancelLine;
    } cases[] = {{"AndroidGooglePlay", true, false}, {"IOSAppStore", false, true}, {"AndroidSber", false, false},
                 {"Desktop", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flavour);
        ServicesWorld w(c.flavour, {{"television", c.tv}});
        auto* service = w.Install<hk::FakeNotificationService>(hk::NotificationServices::Set);
        w.Boot({"MobileNotifications"});
        // Longer than the 1.5 seconds that set-up takes on a Google Play phone, so an empty result
        // can't come merely from looking too early.
        w.t.Run(2.0);
        int finished = 0;
        hk::MobileNotifications::RequestPermissionIfNeeded([&] { ++finished; });
        EXPECT_EQ(finished, 1);
        // The same loss and return would post five reminders and cancel them again on a Google
        // Play phone.
        hk::Focus::Set(false);
        hk::Focus::Set(true);
        EXPECT_TRUE(service->posted.empty());
        EXPECT_EQ(service->cancels, 0);
        EXPECT_EQ(service->channels, 0);
        EXPECT_EQ(w.Logged("Notifications Retention notifications: , All notifications canceled"), c.cancelLine);
    }
}

// Walks through request, answer, launch and completion. The fake holds each callback until the
// test calls it, which lets the test act between the steps.
TEST(RateApp, PreparedOnTheFlavourWithAReviewServiceAndShownOnceAtTheNextStart)
{
    ServicesWorld w("AndroidGooglePlay", {{"television", false}});
    auto* review = w.Install<hk::FakeReviewService>(hk::ReviewServices::Set);
    w.Boot({"RateApp"});
    w.t.Step();
    EXPECT_TRUE(hk::RateApp::IsInited());
    // Checked with the settings at their reset values, where level 30 is late enough.
    EXPECT_TRUE(hk::RateApp::IsRateAppAfterLevel(30));
    hk::RateApp::Prepare();
    hk::RateApp::Show(); // a level start while the request runs shows nothing
    EXPECT_EQ(review->launches, 0);
    // Completes the request by hand with a token. The prompt counts as prepared only after the
    // frames that follow.
    review->pendingRequest(hk::ReviewService::NoError, hk::ReviewToken{"t"});
    w.t.Step(2);
    EXPECT_TRUE(hk::RateApp::IsPrepared());
    hk::RateApp::Show();
    review->pendingLaunch("NoError");
    w.t.Step(2);
    // Showing uses up the preparation, so the next Show launches nothing and the count stays at 1.
    EXPECT_FALSE(hk::RateApp::IsPrepared());
    hk::RateApp::Show();
    EXPECT_EQ(review->launches, 1);
    // The full list also proves that the first and last Show, which had nothing prepared, logged
    // nothing.
    EXPECT_EQ(w.LogsStartingWith("Rate App Status"),
              (std::vector<std::string>{"Rate App Status: Initializing...", "Rate App Status: Initialized",
                                        "Rate App Status: Requesting...", "Rate App Status: Requested",
                                        "Rate App Status: Trying to show...",
                                        "Rate App Status: Show tried, but we can't know the result via code"}));
}

TEST(RateApp, AFailedRequestLeavesTheGameUnpreparedAndOtherFlavoursNeverAsk)
{
    {
        // The inner scope ends this world before the loop builds the next; otherwise its
        // destructor would take away the clients the later one installed.
        ServicesWorld w("AndroidGooglePlay", {{"television", false}});
        auto* review = w.Install<hk::FakeReviewService>(hk::ReviewServices::Set);
        w.Boot({"RateApp"});
    w.t.Step();
        hk::RateApp::Prepare();
        // A failed request carries an error name and no token; the name reappears in the logged
        // status.
        review->pendingRequest("PlayStoreNotFound", std::nullopt);
        w.t.Step(2);
        EXPECT_FALSE(hk::RateApp::IsPrepared());
        EXPECT_TRUE(w.Logged("Rate App Status: Request failed, Error: PlayStoreNotFound"));
    }
    // The television row uses the Google Play flavour, so the device alone is enough to switch the
    // prompt off.
    for (auto [flavour, tv] : {std::pair{"IOSAppStore", false}, std::pair{"AndroidGooglePlay", true}, std::pair{"Desktop", false}}) {
        SCOPED_TRACE(flavour);
        ServicesWorld w(flavour, {{"television", tv}});
        auto* review = w.Install<hk::FakeReviewService>(hk::ReviewServices::Set);
        w.Boot({"RateApp"});
    w.t.Step();
        hk::RateApp::Prepare();
        hk::RateApp::Show();
        EXPECT_FALSE(hk::RateApp::IsInited());
        EXPECT_FALSE(hk::RateApp::IsPrepared());
        // Prepare was called above, so zero requests means it stopped before reaching the service.
        EXPECT_EQ(review->requests, 0);
    }
}
