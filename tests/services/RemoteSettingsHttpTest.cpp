// Remote settings fetched for real from a loopback HTTP server: good, incomplete, broken, huge,
// slow, missing and refused answers, with the game stepping frames while a stalled server holds on.
#include "services/ServicesFixture.h"

#include "engine/platform/LaunchOptions.h"
#include "services/core/Http.h"
#include "services/core/Workers.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunGame.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using hk::RemoteSettings;
using hk::test::HttpReply;
using hk::test::LoopbackHttpServer;
using hk::test::ServicesWorld;

namespace {

constexpr double FetchStartsBy = 3.2; // game seconds: 1 to start, 1 to sign in, 1 before the fetch
// Frames the game must step while a stalled server holds the request: a frame that waited on the
// transfer would not return before the client's time-out ended it.
constexpr int FramesWhileHeld = 20;

struct Outcome {
    std::string status;     // the last "Remote Settings Status" entry
    int framesWhileHeld = 0; // frames stepped while `server` held the request and the fetch was on
};

// Boots the services against `url` and runs frames until the fetch has ended or `wallLimit` real
// seconds have passed, sleeping between frames so the transfer has real time to go wrong in. While
// `server` holds the request, the first frames run back to back.
Outcome Fetch(ServicesWorld& w, const std::string& url, const LoopbackHttpServer* server = nullptr,
              double totalTimeout = 0.5, double wallLimit = 4.0)
{
    hk::HttpRemoteConfig::Limits limits;
    limits.totalTimeoutSeconds = totalTimeout;
    limits.connectTimeoutSeconds = totalTimeout;
    hk::RemoteConfigs::Set(std::make_unique<hk::HttpRemoteConfig>(url, RemoteSettings::Schema(), limits));
    w.Boot({"Internet", "PlayerServices", "RemoteSettings"});
    Outcome out;
    auto begin = std::chrono::steady_clock::now();
    auto status = [] { const std::string* s = hk::StatusEntries::Text("Remote Settings", "Status"); return s ? *s : ""; };
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() < wallLimit) {
        w.t.Step();
        std::string s = status();
        bool fetching = s == "Fetching settings...";
        if (fetching && server && !server->Received().empty()) ++out.framesWhileHeld;
        if (hk::Time::unscaledTime > FetchStartsBy && !fetching) break;
        bool hurry = out.framesWhileHeld > 0 && out.framesWhileHeld < FramesWhileHeld;
        if (hk::Time::unscaledTime > FetchStartsBy && !hurry) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    out.status = status();
    return out;
}

} // namespace

TEST(RemoteSettingsHttp, AGoodAnswerIsAppliedAndAMissingKeyKeepsItsValue)
{
    LoopbackHttpServer server([](const hk::test::HttpExchange&) {
        return HttpReply{200, R"({"RateAppAfterLevel": 12, "LevelAchievementB": 41, "RetentionDaysNotification2": 2.5,
                                  "SomethingNew": [1, 2]})"};
    });
    ServicesWorld w;
    int fetched = 0;
    RemoteSettings::Fetched.Subscribe([&] { ++fetched; });
    Outcome o = Fetch(w, server.Url("/settings.json"));
    EXPECT_EQ(o.status, "Fetched production");
    EXPECT_TRUE(RemoteSettings::IsFetched);
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(RemoteSettings::RateAppAfterLevel, 12);
    EXPECT_EQ(RemoteSettings::LevelAchievementB, 41);
    EXPECT_EQ(RemoteSettings::RetentionDaysNotification2, 2.5f);
    EXPECT_EQ(RemoteSettings::SlowDeviceRAM, 2100); // not in the answer
    EXPECT_FALSE(RemoteSettings::DeveloperModeAvailable);
    // The desktop flavour is neither store: the markers keep their constants.
    EXPECT_EQ(RemoteSettings::LevelCompleteMarkerA, 60);
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0].method, "GET");
    EXPECT_EQ(server.Received()[0].path, "/settings.json");
}

TEST(RemoteSettingsHttp, EveryBadAnswerKeepsTheDefaultsAndNoFrameWaitsForIt)
{
    const struct {
        const char* what;
        HttpReply reply;
        bool refused;
    } cases[] = {
        {"garbage", {200, "RateAppAfterLevel=12"}, false},
        {"a JSON array", {200, "[12]"}, false},
        {"a text where an integer belongs", {200, R"({"RateAppAfterLevel": "12"})"}, false},
        {"an integer past 32 bits", {200, R"({"RateAppAfterLevel": 4294967296})"}, false},
        {"a 10 MB body", {200, "{\"SlowDeviceGPUs\": \"" + std::string(10 * 1024 * 1024, 'x') + "\"}"}, false},
        {"an answer after 10 s", {200, R"({"RateAppAfterLevel": 12})", 10.0}, false},
        {"a 404", {404, "not here"}, false},
        {"a refused connection", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server([&](const hk::test::HttpExchange&) { return c.reply; });
        std::string url = c.refused ? "http://127.0.0.1:" + std::to_string(hk::test::ClosedLoopbackPort()) + "/"
                                    : server.Url("/settings.json");
        ServicesWorld w;
        int fetched = 0;
        RemoteSettings::Fetched.Subscribe([&] { ++fetched; });
        // The stalled server's answer is a good one: only the client's limit can end that fetch
        // in failure within the wall limit.
        Outcome o = Fetch(w, url, &server, c.reply.stallSeconds > 0 ? 1.0 : 0.5);
        EXPECT_EQ(o.status, "Settings not fetched");
        EXPECT_TRUE(w.Logged("Remote Settings Status: Settings not fetched, Status: Failed"));
        EXPECT_FALSE(RemoteSettings::IsFetched);
        EXPECT_EQ(fetched, 0);
        EXPECT_EQ(RemoteSettings::RateAppAfterLevel, 30);
        EXPECT_EQ(RemoteSettings::SlowDeviceGPUs, RemoteSettings::DefaultSlowDeviceGPUs);
        EXPECT_TRUE(w.LogsStartingWith("Remote Settings Variable").empty());
        if (c.reply.stallSeconds > 0) {
            EXPECT_GE(o.framesWhileHeld, FramesWhileHeld);
        }
    }
}

TEST(RemoteSettingsHttp, TheAddressMayNameTheEnvironmentThePlayerServicesStartedWith)
{
    LoopbackHttpServer server([](const hk::test::HttpExchange& e) {
        return HttpReply{200, e.path == "/development.json" ? R"({"RateAppAfterLevel": 3})" : "{}"};
    });
    ServicesWorld w;
    hk::GameHooks::Current().developerOption = [](const std::string& key) {
        return key == hk::PlayerServices::DevelopmentEnvironmentOption;
    };
    hk::RemoteConfigs::Set(nullptr); // made from the command line's address, as in the game
    hk::LaunchOptions::Current().remoteConfig = server.Url("/{environment}.json");
    w.Boot({"Internet", "PlayerServices", "RemoteSettings"});
    auto began = std::chrono::steady_clock::now();
    while (!RemoteSettings::IsFetched && std::chrono::steady_clock::now() - began < std::chrono::seconds(10)) {
        w.t.Step();
        if (hk::Time::unscaledTime > FetchStartsBy) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    hk::LaunchOptions::Current().remoteConfig.clear();
    EXPECT_TRUE(w.Logged("Remote Settings Status: Fetched development"));
    EXPECT_EQ(RemoteSettings::RateAppAfterLevel, 3);
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0].path, "/development.json");
}

TEST(RemoteSettingsHttp, AFileUrlAndAPlainPathServeAsTheServer)
{
    std::string folder = hk::test::FreshFolder("remote-file");
    std::string path = hk::test::WriteFile(folder, "rc.json", R"({"SlowDeviceRAM": 3000})");
    for (const std::string& url : {"file://" + path, path}) {
        SCOPED_TRACE(url);
        ServicesWorld w;
        Outcome o = Fetch(w, url);
        EXPECT_EQ(o.status, "Fetched production");
        EXPECT_EQ(RemoteSettings::SlowDeviceRAM, 3000);
    }
}

TEST(Http, OnlyWebAndFileUrlsWithAHostOrPathAreAllowed)
{
    EXPECT_TRUE(hk::IsAllowedUrl("http://127.0.0.1:8080/x", false));
    EXPECT_TRUE(hk::IsAllowedUrl("HTTPS://example.org", false));
    EXPECT_FALSE(hk::IsAllowedUrl("file:///etc/passwd", false));
    EXPECT_TRUE(hk::IsAllowedUrl("file:///tmp/rc.json", true));
    EXPECT_FALSE(hk::IsAllowedUrl("ftp://example.org/rc.json", true));
    EXPECT_FALSE(hk::IsAllowedUrl("gopher://example.org", true));
    EXPECT_FALSE(hk::IsAllowedUrl("http:///nohost", false));
    EXPECT_FALSE(hk::IsAllowedUrl("http://exa mple.org", false));
    EXPECT_FALSE(hk::IsAllowedUrl("javascript:alert(1)", true));
    // A log line never shows credentials or a query that may carry a token.
    EXPECT_EQ(hk::UrlForLog("https://user:secret@example.org/rc.json?token=abc#x"), "https://example.org/rc.json");
}

TEST(Http, ACancelledTransferStopsLongBeforeTheServerOrTheTimeOut)
{
    LoopbackHttpServer server([](const hk::test::HttpExchange&) { return HttpReply{200, "{}", 60.0}; });
    std::atomic<bool> cancel{false};
    hk::HttpRequest request;
    request.url = server.Url();
    request.totalTimeoutSeconds = 120;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    auto began = std::chrono::steady_clock::now();
    hk::HttpResponse r = hk::HttpPerform(request, cancel);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    stopper.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "cancelled");
    EXPECT_LT(took, 20.0); // far below the stall and the time-out: only the cancel flag ended it
}

TEST(Http, ASecretGoesOnlyOverHttpsOrToTheLoopbackAddress)
{
    const struct {
        const char* url;
        bool mayCarry;
    } cases[] = {
        {"https://example.org/events", true},
        {"http://127.0.0.1:8080/events", true},
        {"http://127.8.9.10/", true},
        {"http://LocalHost:99/", true},
        {"http://[::1]:8080/events", true},
        {"http://someone@127.0.0.1/", true},
        {"http://example.org/events", false},
        {"http://10.0.0.7/events", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://127.0.0.1@example.org/", false},
        {"http://127.0.0.256/", false},
        {"http://[::1.example]/", false},
        {"ftp://127.0.0.1/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(hk::KeepsSecretsOffTheWire(c.url), c.mayCarry) << c.url;
}

TEST(Http, OnlyAPlainFetchFollowsARedirect)
{
    LoopbackHttpServer elsewhere([](const hk::test::HttpExchange&) { return HttpReply{200, R"({"moved": true})"}; });
    LoopbackHttpServer first([&](const hk::test::HttpExchange&) {
        return HttpReply{307, "", 0.0, {"Location: " + elsewhere.Url("/other")}};
    });
    std::atomic<bool> cancel{false};
    hk::HttpRequest fetch;
    fetch.url = first.Url("/settings.json");
    hk::HttpResponse fetched = hk::HttpPerform(fetch, cancel);
    EXPECT_TRUE(fetched.ok) << fetched.error;
    EXPECT_EQ(fetched.body, R"({"moved": true})");
    ASSERT_EQ(elsewhere.Received().size(), 1u);

    // A request with headers of its own (a service key) is never handed on to another host.
    hk::HttpRequest post;
    post.url = first.Url("/events");
    post.method = "POST";
    post.body = "{}";
    post.headers = {"X-Sdk-Key: ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"};
    hk::HttpResponse posted = hk::HttpPerform(post, cancel);
    EXPECT_FALSE(posted.ok);
    EXPECT_EQ(posted.error, "HTTP 307");
    EXPECT_EQ(elsewhere.Received().size(), 1u);
}
