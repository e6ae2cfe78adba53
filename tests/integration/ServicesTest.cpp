// The outside services in the real game, headless: remote settings from a loopback HTTP server,
// each flavour's branches chosen with --flavour and a device profile, the outboxes and what leaves.
#include "support/LoopbackHttpServer.h"
#include "support/RunGame.h"

#include "engine/prefs/PrefsStore.h"
#include "services/analytics/Endpoints.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using hk::test::HttpExchange;
using hk::test::HttpReply;
using hk::test::LoopbackHttpServer;
using hk::test::RunHookling;

namespace {

// The smallest device profile for tests that need a network from the first second. Each test
// writes it into its own data folder and passes the path with --device.
const std::string Online = R"({"network": true})";
// Game seconds by which a fetch has surely ended: it starts after 3, and a headless game runs
// many times faster than the wall clock, while the transfer takes wall-clock time.
const char* const FetchedBy = "20";
// Television is spelled out as false because the reminders depend on it. The profile alone does
// not pick the flavour: the review test adds --flavour AndroidGooglePlay, while the next-launch
// outbox test passes no flavour at all.
const std::string GooglePlayPhone = R"({"platform": "android", "television": false, "network": true})";

// Keeps the log's order and its repeats, so comparing the result with a whole list also fails on
// an extra, missing or swapped line.
std::vector<std::string> StartingWith(const hk::test::GameRun& run, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& l : run.LogTexts()) {
        // With a start position of 0, rfind can match only at the front, which makes this a plain
        // starts-with test.
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
}

// Matches whole lines only: a line that carries more text than asked for is not found. Use
// StartingWith when the tail varies.
bool Has(const hk::test::GameRun& run, const std::string& line)
{
    auto logs = run.LogTexts();
    return std::find(logs.begin(), logs.end(), line) != logs.end();
}

// Gives the game time of the first log record with exactly this text, or -1 when there is none. As
// -1 lies below every game time, a lower bound such as EXPECT_GT(At(...), 5.0) also fails when the
// line was never logged.
double At(const hk::test::GameRun& run, const std::string& line)
{
    for (const auto& l : run.OfKind("log")) {
        if (l.value("text", "") == line) return l.value("t", -1.0);
    }
    return -1.0;
}

// A file that cannot be opened reads as an empty string, so a comparison with "" holds for an
// absent file as well as for an empty one. Binary mode keeps the bytes as they are on disk.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A stored solution with every line moved `delay` seconds later, so the remote settings are in
// before the level is played.
std::string Delayed(const std::string& folder, const std::string& solution, double delay)
{
    std::istringstream in(Slurp(std::string(HOOKLING_SOURCE_CONTENT) + "/solutions/" + solution));
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double t = 0;
        // Blank lines, # comments and lines that do not begin with a number are dropped. Reading
        // the time here also moves the stream past it, so the getline below picks up just the
        // remainder.
        if (line.empty() || line[0] == '#' || !(words >> t)) continue;
        std::string rest;
        std::getline(words, rest);
        // The remainder still has its leading space, so none is added: with a delay of 8, "1.5
        // downw 3 4" becomes "9.5 downw 3 4".
        out << (t + delay) << rest << '\n';
    }
    // The shifted copy goes into the test's own folder under a new name, which leaves the stored
    // solution untouched for the other tests.
    return hk::test::WriteFile(folder, "delayed-" + solution, out.str());
}

} // namespace

TEST(ServicesGame, RemoteSettingsFromAnHttpServerAreAppliedWithTheirLogLines)
{
    // The answer mixes text, whole numbers and a fraction, and leaves out keys such as
    // SlowDeviceRAM and LevelAchievementB so that their defaults show in the log. The marker key
    // is sent although this flavour must not list it.
    LoopbackHttpServer server([](const HttpExchange&) {
        return HttpReply{200, R"({"DeveloperMinorVersion": "0.1.", "RateAppAfterLevel": 12, "SlowDeviceGPUs": "Mali-G52",
                                  "LevelAchievementA": 21, "RetentionDaysNotification1": 0.5,
                                  "GooglePlayLevelCompleteMarkerA": 5})"};
    });
    std::string data = hk::test::FreshFolder("svc-good");
    std::string device = hk::test::WriteFile(data, "device.json", Online);
    auto run = RunHookling({"--headless", "--seconds", FetchedBy, "--trace", "--data-dir", data, "--device", device,
                            "--remote-config", server.Url("/hookling/settings.json")});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    // Compared as one ordered list, so the test pins the status steps, the order of the keys and
    // the absence of any other line with this prefix. Adding or moving a setting means changing
    // this list too.
    EXPECT_EQ(StartingWith(run, "Remote Settings"),
              (std::vector<std::string>{
                  "Remote Settings Status: Waiting PlayerServices...",
                  "Remote Settings Status: Fetching settings...",
                  "Remote Settings Status: Fetched production",
                  "Remote Settings Variable: DeveloperMinorVersion = 0.1. => DeveloperModeAvailable = True",
                  "Remote Settings Variable: RateAppAfterLevel = 12",
                  "Remote Settings Variable: SlowDeviceRAM = 2100", // not in the answer: the default stays
                  "Remote Settings Variable: SlowDeviceGPUs = Mali-G52",
                  "Remote Settings Variable: LevelAchievementA = 21",
                  "Remote Settings Variable: LevelAchievementB = 40",
                  "Remote Settings Variable: LevelAchievementC = 60",
                  "Remote Settings Variable: LevelAchievementD = 80",
                  "Remote Settings Variable: LevelAchievementE = 100",
                  "Remote Settings Variable: LevelAchievementF = 120",
                  // The desktop flavour reads no marker keys.
                  "Remote Settings Variable: RetentionDaysNotification1 = 0.5",
                  "Remote Settings Variable: RetentionDaysNotification2 = 3",
                  "Remote Settings Variable: RetentionDaysNotification3 = 7",
                  "Remote Settings Variable: RetentionDaysNotification4 = 14",
                  "Remote Settings Variable: RetentionDaysNotification5 = 30",
              }));
    // The device check gives its verdict after the slow-device keys, before the achievements.
    auto logs = run.LogTexts();
    // The lines are copied into a local because the iterators below must point into one and the
    // same vector.
    auto gpus = std::find(logs.begin(), logs.end(), "Remote Settings Variable: SlowDeviceGPUs = Mali-G52");
    ASSERT_NE(gpus, logs.end());
    // Only the start of the verdict line is checked, not which verdict was given. The assertion
    // above must come first, since stepping on from end() would be undefined.
    EXPECT_EQ((gpus + 1)->rfind("Device ", 0), 0u) << *(gpus + 1);
    // Online at start: the fetch begins a second after the player services are signed in.
    EXPECT_NEAR(At(run, "Remote Settings Status: Fetching settings...") -
                    At(run, "Player Services Status: Signed In production, PlayerId: (hidden)"), 1.0, 0.1);
    // Exactly one request in the whole run: a successful fetch is not repeated during the
    // remaining game seconds.
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0].path, "/hookling/settings.json");
}

TEST(ServicesGame, AFailedFetchKeepsTheDefaultsForTheRun)
{
    // Gives a port that refuses connections, for the one failure in which no HTTP answer arrives
    // at all.
    int closed = hk::test::ClosedLoopbackPort();
    // Two failures come from the same server: /garbage succeeds at HTTP level with a body that is
    // not JSON, and any other path gets a 404. A client that looked only at the status code would
    // accept the first.
    LoopbackHttpServer server([](const HttpExchange& e) {
        return e.path == "/garbage" ? HttpReply{200, "<html>hello</html>"} : HttpReply{404, "no"};
    });
    // Three ways to fail, one expected outcome: an error status, an unreadable body and no
    // connection must all end in the same status line.
    for (const std::string& url : {server.Url("/missing"), server.Url("/garbage"),
                                   "http://127.0.0.1:" + std::to_string(closed) + "/settings.json"}) {
        SCOPED_TRACE(url);
        std::string data = hk::test::FreshFolder("svc-fail");
        std::string device = hk::test::WriteFile(data, "device.json", Online);
        auto run = RunHookling({"--headless", "--seconds", FetchedBy, "--trace", "--data-dir", data, "--device", device,
                                "--remote-config", url});
        ASSERT_EQ(run.status, 0) << run.stderrText;
        EXPECT_TRUE(Has(run, "Remote Settings Status: Settings not fetched, Status: Failed"));
        // After a failure no variable is listed, not even with its default. This differs from a
        // successful fetch, where keys absent from the answer are still logged.
        EXPECT_TRUE(StartingWith(run, "Remote Settings Variable").empty());
    }
}

TEST(ServicesGame, QuittingNeverWaitsForAServerThatStalls)
{
    // The client would wait up to 120 s and the server holds on longer still: a game that waited
    // for either at a frame or at its quit could not end within a fraction of that.
    LoopbackHttpServer server([](const HttpExchange&) { return HttpReply{200, "{}", 300.0}; });
    std::string data = hk::test::FreshFolder("svc-stall");
    std::string device = hk::test::WriteFile(data, "device.json", Online);
    // Measured in wall-clock time with a clock that cannot be set back. The 12 game seconds of the
    // run would say nothing about how long the process really stood still.
    auto began = std::chrono::steady_clock::now();
    auto run = RunHookling({"--headless", "--seconds", "12", "--trace", "--data-dir", data, "--device", device,
                            "--remote-config", server.Url(), "--remote-config-timeout", "120"});
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_TRUE(Has(run, "Remote Settings Status: Fetching settings..."));
    EXPECT_FALSE(Has(run, "Remote Settings Status: Fetched production"));
    EXPECT_EQ(server.Received().size(), 1u); // the request was out and held when the game quit
    // The bound is half of the client's 120 s timeout, so a run that sat the transfer out must
    // fail, while a slow machine still has plenty of room.
    EXPECT_LT(took, 60.0);
}

TEST(ServicesGame, OfflineAtStartWaitsAndFetchesOnceTheScriptBringsTheNetwork)
{
    std::string data = hk::test::FreshFolder("svc-offline");
    std::string config = hk::test::WriteFile(data, "rc.json", R"({"RateAppAfterLevel": 9})");
    // The network is off from the first moment and comes on at game second 4, which is the time
    // the Online line is checked against below.
    std::string script = hk::test::WriteFile(data, "net.input", "0 net 0\n4 net 1\n");
    auto run = RunHookling({"--headless", "--seconds", FetchedBy, "--trace", "--data-dir", data, "--input", script,
                            "--remote-config", config});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_LT(At(run, "Player Services Status: Waiting Internet..., to Initialize"), 1.0);
    EXPECT_NEAR(At(run, "Internet Status: Online"), 4.0, 0.05);
    // Coming online at 4 is followed by the sign-in and then by the one-second pause before a
    // fetch, so the fetch cannot begin before 5. A missing line gives -1 and fails here as well.
    EXPECT_GT(At(run, "Remote Settings Status: Fetching settings..."), 5.0);
    EXPECT_TRUE(Has(run, "Remote Settings Variable: RateAppAfterLevel = 9"));
}

TEST(ServicesGame, AGooglePlayPhoneSchedulesRemindersWhileAwayAndATelevisionNever)
{
    for (bool tv : {false, true}) {
        SCOPED_TRACE(tv ? "television" : "phone");
        std::string data = hk::test::FreshFolder("svc-notify");
        std::string device = hk::test::WriteFile(
            data, "device.json", R"({"platform": "android", "network": true, "television": )" + std::string(tv ? "true" : "false") + "}");
        // Focus is lost at 3, regained at 4 and lost again at 5, and the run ends at 6 while still
        // away. That yields schedule, cancel, schedule after the cancel at launch, and leaves a
        // filled schedule on disk to inspect.
        std::string script = hk::test::WriteFile(data, "focus.input", "3 focus 0\n4 focus 1\n5 focus 0\n");
        auto run = RunHookling({"--headless", "--seconds", "6", "--trace", "--data-dir", data, "--flavour",
                                "AndroidGooglePlay", "--device", device, "--input", script});
        ASSERT_EQ(run.status, 0) << run.stderrText;
        EXPECT_TRUE(Has(run, "Game Version: AndroidGooglePlay"));
        std::vector<std::string> expected;
        // For the television the list stays empty, so the comparison below demands that not a
        // single reminder line is logged, not even the cancel at launch.
        if (!tv) {
            expected = {"Notifications Retention notifications: , All notifications canceled", // launch
                        "Notifications Retention notifications: Scheduled in 1 3 7 14 30 days",
                        "Notifications Retention notifications: , All notifications canceled",
                        "Notifications Retention notifications: Scheduled in 1 3 7 14 30 days"};
        }
        EXPECT_EQ(StartingWith(run, "Notifications Retention"), expected);
        std::string schedule = data + "/notifications.json";
        if (tv) {
            EXPECT_FALSE(std::filesystem::exists(schedule));
            // The schedule and consent checks that follow apply to the phone only; on a television
            // there is no file to parse.
            continue;
        }
        nlohmann::json j = nlohmann::json::parse(Slurp(schedule));
        // An assertion rather than an expectation, because the lines below index into this array.
        // Entry 2 is the third of 1 3 7 14 30, hence the "7" in its intentData.
        ASSERT_EQ(j["scheduled"].size(), 5u);
        EXPECT_EQ(j["channel"]["id"], "RETENTION");
        EXPECT_EQ(j["scheduled"][2]["intentData"], "7");
        EXPECT_EQ(j["scheduled"][2]["smallIcon"], "candy");
        EXPECT_FALSE(j["scheduled"][2]["title"].get<std::string>().empty());
        // The consent gate of this flavour holds both measuring services on a phone.
        EXPECT_TRUE(Has(run, "Analytics Firebase: Waiting Applovin flow..."));
        EXPECT_TRUE(run.OfKind("analytics").empty());
    }
}

TEST(ServicesGame, TheReviewPromptIsPreparedOnTheFirstPassOfItsLevelAndShownAtTheNextStart)
{
    std::string data = hk::test::FreshFolder("svc-review");
    std::string device = hk::test::WriteFile(data, "device.json", GooglePlayPhone);
    // The trigger level is set to 2, the same level the run opens, so one pass is enough to bring
    // up the prompt.
    std::string config = hk::test::WriteFile(data, "rc.json", R"({"RateAppAfterLevel": 2})");
    // The 8 seconds leave time for the settings to arrive before the level is won. Played at its
    // stored times, the pass could come while the default trigger level was still in force.
    std::string script = Delayed(data, "Level2.input", 8.0);
    auto run = RunHookling({"--headless", "--seconds", "16", "--trace", "--data-dir", data, "--flavour",
                            "AndroidGooglePlay", "--device", device, "--remote-config", config, "--open-level", "2",
                            "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    ASSERT_TRUE(Has(run, "Remote Settings Variable: RateAppAfterLevel = 2"));
    // The full list also shows that the prompt is requested and shown once only. The last line is
    // as far as the game can tell: the outcome of the prompt is not reported to it.
    EXPECT_EQ(StartingWith(run, "Rate App Status"),
              (std::vector<std::string>{"Rate App Status: Initializing...", "Rate App Status: Initialized",
                                        "Rate App Status: Requesting...", "Rate App Status: Requested",
                                        "Rate App Status: Trying to show...",
                                        "Rate App Status: Show tried, but we can't know the result via code"}));
    // Shown as the next level starts, after the pass.
    double passed = -1, shown = At(run, "Rate App Status: Trying to show...");
    // Keeps the time of the first pass and ignores later ones.
    for (const auto& f : run.OfKind("flow")) {
        if (f["state"] == "PassLevel" && passed < 0) passed = f["t"];
    }
    // Rules out the starting value of -1, with which the comparison below would hold for any time
    // at which the prompt was shown.
    EXPECT_GT(passed, 0);
    EXPECT_GT(shown, passed);
    auto launched = run.OfKind("analytics");
    ASSERT_EQ(launched.size(), 1u); // the consent gate holds the measuring services on this flavour
    EXPECT_EQ(launched[0]["service"], "review");
}

TEST(ServicesGame, AttributionRecordsOfTheDeviceEndUpInTheCustomData)
{
    std::string data = hk::test::FreshFolder("svc-attribution");
    // The profile stands in for what the attribution service and the deep link would report. Both
    // records are present, which gives ATT=1 and DEEP=1 in the log; "extra" is there to show that
    // a key outside the generated string is still logged.
    std::string device = hk::test::WriteFile(data, "device.json", R"({
        "platform": "android", "network": true,
        "attribution": {"advertising_id": "ad-1", "campaign_id": "c-7", "ad_network": "net", "site_id": "s-2",
                        "creative_name": "cr", "extra": "x"},
        "deeplink": {"ad_network": "deepnet", "referrer": "friend"},
        "attributionUserId": "SERVICEUSER00001"})");
    auto run = RunHookling({"--headless", "--seconds", "3", "--trace", "--data-dir", data, "--flavour", "AndroidSber",
                            "--device", device});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_TRUE(Has(run, "CustomData UserId: Waiting Tenjin..., to check if it has a CustomerUserId"));
    auto data1 = StartingWith(run, "CustomData Data: Generated ATT=1, DEEP=1");
    ASSERT_EQ(data1.size(), 1u);
    // Fields are joined with %% and keep their places when a value is missing: the four percent
    // signs between "net" and "s-2" enclose an empty field.
    EXPECT_NE(data1[0].find("%%SERVICEUSER00001%%ad-1%%c-7%%net%%%%s-2%%cr%%deepnet%%friend is fully generated"),
              std::string::npos) << data1[0];
    // The start is checked apart from the middle, so the values that lie between the version and
    // the user id are left open.
    EXPECT_TRUE(data1[0].rfind("CustomData Data: Generated ATT=1, DEEP=1, v3%%0.1.0%%", 0) == 0) << data1[0];
    EXPECT_TRUE(Has(run, "CustomData AttributionData: extra = x"));
    EXPECT_TRUE(Has(run, "CustomData UserId: Taken from Tenjin, SERVICEUSER00001 is stored in the local save"));
}

TEST(ServicesGame, EventsGoToTheOutboxAndOnToTheEndpointWithRetries)
{
    // Counts across calls of the handler: the first request is answered 503 and every later one
    // 200, so delivery can succeed only through a retry.
    int requests = 0;
    LoopbackHttpServer server([&](const HttpExchange&) {
        return ++requests == 1 ? HttpReply{503, "busy"} : HttpReply{200, "{}"};
    });
    std::string data = hk::test::FreshFolder("svc-outbox");
    std::string device = hk::test::WriteFile(data, "device.json", Online);
    std::string script = Delayed(data, "Level2.input", 2.0);
    auto run = RunHookling({"--headless", "--seconds", "25", "--trace", "--data-dir", data, "--device", device,
                            "--open-level", "2", "--input", script, "--analytics-endpoint", server.Url("/events")});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    // These are the game's own trace records, checked apart from what reached the server, so a
    // failure shows whether the event was not made or not sent.
    auto analytics = run.OfKind("analytics");
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics[0]["service"], "analytics");
    EXPECT_EQ(analytics[0]["event"], "levelCompleted");
    EXPECT_EQ(analytics[0]["params"]["levelIndex"], 2);
    EXPECT_EQ(analytics[0]["params"]["completedForTheFirstTime"], 1);
    EXPECT_TRUE(analytics[0]["params"]["completionTime"].is_number_float());
    // The first batch was refused, the retry went through; nothing is left waiting.
    auto received = server.Received();
    // At least two, not exactly two: later events may travel in batches of their own. The
    // assertion also guards the indexing of the first two requests.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0].method, "POST");
    // The retry must carry the very same batch, with nothing dropped from it or added to it after
    // the refusal.
    EXPECT_EQ(received[0].body, received[1].body);
    nlohmann::json batch = nlohmann::json::parse(received[1].body);
    EXPECT_EQ(batch["service"], "analytics");
    EXPECT_EQ(batch["events"][0]["event"], "levelCompleted");
    EXPECT_EQ(Slurp(data + "/analytics-outbox.jsonl"), "");
}

TEST(ServicesGame, WhatCouldNotBeSentIsSentAtTheNextLaunchAndNoIdOrKeyIsWrittenAnywhere)
{
    std::string data = hk::test::FreshFolder("svc-later");
    std::string device = hk::test::WriteFile(data, "device.json", GooglePlayPhone);
    std::string script = Delayed(data, "Level2.input", 2.0) ;
    // Nothing listens on this port, so the first launch cannot deliver anything and its events
    // have to remain in the outbox file.
    std::string nowhere = "http://127.0.0.1:" + std::to_string(hk::test::ClosedLoopbackPort()) + "/events";
    auto first = RunHookling({"--headless", "--seconds", "10", "--trace", "--data-dir", data, "--device", device,
                              "--open-level", "2", "--input", script, "--analytics-endpoint", nowhere});
    ASSERT_EQ(first.status, 0) << first.stderrText;
    // Opens the account file anew on each call, so that the id can be read after the first launch
    // and again after the second. The result is empty when no id is stored.
    auto readPlayerId = [&] {
        hk::PrefsStoreDef def;
        def.path = data + "/cloud.dat";
        return hk::PrefsStore(def).FindText("PlayerId");
    };
    std::optional<std::string> firstId = readPlayerId();
    std::string kept = Slurp(data + "/analytics-outbox.jsonl");
    EXPECT_NE(kept.find("\"levelCompleted\""), std::string::npos) << kept;

    LoopbackHttpServer server([](const HttpExchange&) { return HttpReply{200, "{}"}; });
    // This launch opens no level and plays no script, so a levelCompleted event in its requests
    // can only have come from the outbox the first launch left in the same data folder.
    auto second = RunHookling({"--headless", "--seconds", FetchedBy, "--trace", "--data-dir", data, "--device", device,
                               "--analytics-endpoint", server.Url("/events")});
    ASSERT_EQ(second.status, 0) << second.stderrText;
    ASSERT_FALSE(server.Received().empty());
    EXPECT_NE(server.Received()[0].body.find("levelCompleted"), std::string::npos);
    EXPECT_EQ(Slurp(data + "/analytics-outbox.jsonl"), "");

    // The anonymous player id is made once, kept across launches, and lives only, enciphered, in
    // the account file.
    std::optional<std::string> playerId = readPlayerId();
    // Must be an assertion: the id is dereferenced in the searches below, and an empty one would
    // be found in any text.
    ASSERT_TRUE(playerId && playerId->size() == 32);
    EXPECT_EQ(playerId, firstId);
    // Gathers all that the two launches put out: the log, both error streams, both traces and the
    // files in the data folder. The id is then searched for once in the joined text.
    std::string everything = Slurp(data + "/hookling.log") + first.stderrText + second.stderrText;
    for (const auto& run : {&first, &second}) {
        for (const auto& l : run->trace) everything += l.dump() + "\n";
    }
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        // cloud.dat is left out as the one place where the id belongs.
        if (entry.path().filename() != "cloud.dat") everything += Slurp(entry.path().string());
    }
    EXPECT_EQ(everything.find(*playerId), std::string::npos);
    for (const auto& r : server.Received()) {
        EXPECT_EQ(r.body.find(*playerId), std::string::npos);
    }
}

TEST(ServicesGame, TheAttributionKeyLeavesOnlyAsAHeaderAndNeverFollowsARedirect)
{
    const std::string key = "KEYFROMTHEENVIRONMENT01234567890";
    // Declared before the endpoint, whose handler refers to it: locals are destroyed in reverse
    // order, so this server outlives every call of that handler.
    LoopbackHttpServer elsewhere([](const HttpExchange&) { return HttpReply{200, "{}"}; });
    LoopbackHttpServer endpoint([&](const HttpExchange&) {
        // A 307 asks the client to repeat the same request, method and body included, at the new
        // address. A client that followed it would therefore show up in the requests received
        // elsewhere.
        return HttpReply{307, "", 0.0, {"Location: " + elsewhere.Url("/stolen")}};
    });
    std::string data = hk::test::FreshFolder("svc-key");
    std::string device = hk::test::WriteFile(data, "device.json", Online);
    // Level 2 is made achievement A, so the attribution service has an event to send.
    std::string config = hk::test::WriteFile(data, "rc.json", R"({"LevelAchievementA": 2})");
    std::string script = Delayed(data, "Level2.input", 8.0);
    // A headless game's clock runs hundreds of times ahead of the wall clock, and quitting cancels
    // transfers still on their threads: the run goes on long after the level is passed so the refused
    // send has really been made by the time the game quits.
    auto run = RunHookling({"--headless", "--seconds", "60", "--trace", "--data-dir", data, "--device", device,
                            "--remote-config", config, "--open-level", "2", "--input", script,
                            "--analytics-endpoint", endpoint.Url("/events")},
                           {std::string(hk::Endpoints::AttributionSdkKeyVariable) + "=" + key});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    ASSERT_TRUE(Has(run, "Remote Settings Variable: LevelAchievementA = 2"));

    // Remembers that at least one request carried the key. Without it the loop would also pass if
    // no attribution batch had been sent at all.
    bool keyed = false;
    for (const auto& r : endpoint.Received()) {
        bool attribution = r.body.find("\"attribution\"") != std::string::npos;
        bool carriesKey = std::find(r.headers.begin(), r.headers.end(), "X-Sdk-Key: " + key) != r.headers.end();
        // The equality works both ways: an attribution batch without the header fails, and so does
        // any other batch that has it.
        EXPECT_EQ(carriesKey, attribution) << r.body; // the analytics batches go without it
        keyed = keyed || carriesKey;
        EXPECT_EQ(r.body.find(key), std::string::npos);
    }
    EXPECT_TRUE(keyed);
    EXPECT_TRUE(elsewhere.Received().empty());
    // Refused by the redirect, the event waits in the outbox for the next launch.
    EXPECT_NE(Slurp(data + "/attribution-outbox.jsonl").find("tj_level_achievement_a"), std::string::npos);

    // The key was handed to the process through its environment, so finding it in the error
    // stream, the trace or any file in the data folder would mean that the game wrote it there.
    std::string everything = run.stderrText;
    for (const auto& l : run.trace) everything += l.dump() + "\n";
    for (const auto& entry : std::filesystem::directory_iterator(data)) everything += Slurp(entry.path().string());
    EXPECT_EQ(everything.find(key), std::string::npos);
}

TEST(ServicesGame, AMalformedAttributionKeyStopsTheLaunchWithoutShowingIt)
{
    std::string data = hk::test::FreshFolder("svc-badkey");
    // In HTTP a line break ends a header, so the text after it would count as a header of its own.
    // The launch must stop with status 2, naming the variable but not repeating its value.
    const std::string key = "not-a-key\r\nX-Other: injected";
    auto run = RunHookling({"--headless", "--seconds", "1", "--data-dir", data},
                           {std::string(hk::Endpoints::AttributionSdkKeyVariable) + "=" + key});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.stderrText.find(hk::Endpoints::AttributionSdkKeyVariable), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.stderrText.find("injected"), std::string::npos) << run.stderrText;
}

TEST(ServicesGame, WrongServiceOptionsStopTheLaunchWithAnErrorNamingThem)
{
    std::string data = hk::test::FreshFolder("svc-bad");
    // Valid JSON with a value that is not accepted. The message has to give the path to the entry,
    // notifications.answer, and not just the file.
    std::string badProfile = hk::test::WriteFile(data, "device.json", R"({"notifications": {"answer": "Maybe"}})");
    // Each case pairs the wrong option with a piece of text the error must contain, so a launch
    // that stops for some other reason does not count as a pass.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--flavour", "Nintendo"}, "--flavour 'Nintendo'"},
        {{"--flavour", "../../etc"}, "not a flavour name"},
        {{"--remote-config", "ftp://example.org/rc.json"}, "--remote-config"},
        {{"--analytics-endpoint", "file:///tmp/x"}, "--analytics-endpoint"},
        {{"--device", badProfile}, "notifications.answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The shared arguments would make a valid one-second run, so the appended pair is what has
        // to cause status 2.
        std::vector<std::string> args{"--headless", "--seconds", "1", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunHookling(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
    }
}
