#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace hk {

namespace {

constexpr int BadUsage = 2;

// A whole-text decimal number that is finite ("nan", "inf", "1e999" and "2s" are not).
bool ParseFinite(const std::string& text, double& out)
{
    if (text.empty() || text.size() > 64 || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(out);
}

// CLI11's own number checks let nan through (every comparison with it is false).
CLI::Validator FiniteIn(double min, double max, bool aboveMin, const char* what)
{
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            if (ParseFinite(text, v) && (aboveMin ? v > min : v >= min) && v <= max) return {};
            std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
            return std::string("expects ") + what + ", got '" + shown + "'";
        },
        "NUMBER");
}

bool ParseScreenshot(const std::string& arg, std::pair<std::string, double>& out, std::string& error)
{
    size_t at = arg.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == arg.size()) {
        error = "--screenshot expects FILE@SECONDS, got '" + arg + "'";
        return false;
    }
    double t = 0;
    if (!ParseFinite(arg.substr(at + 1), t) || t < 0) {
        error = "--screenshot time in '" + (arg.size() > 80 ? arg.substr(0, 80) + "..." : arg) + "' is not a number of seconds";
        return false;
    }
    out = {arg.substr(0, at), t};
    return true;
}

bool ParseWindow(const std::string& arg, int& w, int& h)
{
    // Exactly WxH: digits, one 'x', digits ("1280x720x5" and "1280x720 " are not sizes).
    size_t x = arg.find('x');
    auto digits = [](std::string_view d) {
        return !d.empty() && d.size() <= 5 && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (x == std::string::npos || !digits(std::string_view(arg).substr(0, x)) || !digits(std::string_view(arg).substr(x + 1))) return false;
    w = std::stoi(arg.substr(0, x));
    h = std::stoi(arg.substr(x + 1));
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

} // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine cl;
    LaunchOptions& o = cl.launch;
    CLI::App app{"Hookling: fire the hook, swing on the rope, reach the candy."};
    app.set_version_flag("--version", std::string("hookling ") + HOOKLING_VERSION);
    std::vector<std::string> screenshots;
    std::string window;
    app.add_flag("--headless", o.headless, "No window: SDL dummy video (no OpenGL) and dummy audio");
    app.add_option("--seconds", o.seconds, "Quit after this many seconds of unscaled time")->check(FiniteIn(0, 1.0e7, false, "a finite number of seconds, 0 or more"));
    app.add_option("--fixed-dt", o.fixedDt, "Every frame advances exactly this many seconds")
        ->check(FiniteIn(0, 1.0, true, "a finite number of seconds above 0, at most 1"));
    app.add_option("--input", o.inputScript, "Timed input script")->check(CLI::ExistingFile);
    app.add_flag("--trace", o.trace, "JSON lines on standard output");
    app.add_flag("--stats", o.stats, "Each frame's work time and interval (a trace line each with --trace); p50, p99 and worst at exit");
    app.add_option("--screenshot", screenshots, "PNG of the frame at unscaled time T: FILE@T (repeatable)");
    app.add_option("--scene", o.scene, "Open this scene alone (Sandbox, Playground, UiGallery)");
    app.add_flag("--watch", o.watch, "With --scene: reload the scene when its file or a prefab changes");
    app.add_option("--open-level", o.openLevel, "Store this open level before start-up")->check(CLI::PositiveNumber);
    app.add_option("--data-dir", o.dataDir, "Folder for saves, logs and service files");
    app.add_option("--flavour", o.flavour,
                   "Build flavour: Desktop (the build's own), AndroidGooglePlay, AndroidSber, IOSAppStore or WebGLPoki");
    app.add_option("--device", o.deviceProfile, "Device profile (JSON)")->check(CLI::ExistingFile);
    app.add_option("--window", window, "Window size WxH");
    app.add_option("--renderer", o.renderer,
                   "A window's renderer: auto (accelerated unless its OpenGL rasterises in software, known without "
                   "loading OpenGL where no GPU device exists; decided once, kept in the data folder), software or "
                   "accelerated")
        ->check(CLI::IsMember({"auto", "software", "accelerated"}));
    app.add_option("--remote-config", o.remoteConfig, "Remote settings: an http(s) or file URL, or an absolute path");
    app.add_option("--seed", o.seed, "Seed of the shared random generator (replays, tests, verify)");
    app.add_option("--remote-config-timeout", o.remoteConfigTimeout, "Seconds the settings transfer may take (default 10)")
        ->check(FiniteIn(0.1, 120.0, false, "a number of seconds from 0.1 to 120"));
    app.add_option("--analytics-endpoint", o.analyticsEndpoint, "Where analytics and attribution events are sent (http or https); "
                   "the attribution key comes from the environment's HOOKLING_ATTRIBUTION_SDK_KEY or the build");
    CLI::App* verify = app.add_subcommand("verify", "Replay each level's stored solution headless at 4:3, 16:9 and 20:9");
    verify->add_option("scenes", cl.verifyScenes, "Scene names or numbers (default: every level)");
    verify->add_option("--shape", cl.verifyShapes, "Only these screen shapes: 4x3, 16x9, 20x9 (repeatable)");
    CLI::App* icon = app.add_subcommand("icon", "Write the application icon as a PNG");
    icon->add_option("file", cl.iconPath, "PNG file to write")->required();
    icon->add_option("--size", cl.iconSize, "Side in pixels (16 to 1024)")->check(CLI::Range(16, 1024));

    try {
        app.parse(argc, argv);
        std::string error;
        for (const std::string& s : screenshots) {
            std::pair<std::string, double> shot;
            if (!ParseScreenshot(s, shot, error)) throw CLI::ValidationError("--screenshot", error);
            o.screenshots.push_back(shot);
        }
        if (o.watch && o.scene.empty()) throw CLI::ValidationError("--watch", "needs --scene: it reloads the scene opened alone");
        if (!window.empty() && !ParseWindow(window, o.windowWidth, o.windowHeight)) {
            throw CLI::ValidationError("--window", "expects WxH such as 1280x720, got '" + (window.size() > 40 ? window.substr(0, 40) + "..." : window) + "'");
        }
    } catch (const CLI::ParseError& e) {
        int status = app.exit(e);
        cl.exitNow = true;
        cl.exitStatus = status == 0 ? 0 : BadUsage;
        return cl;
    }
    cl.verify = verify->parsed();
    cl.icon = icon->parsed();
    return cl;
}

} // namespace hk
