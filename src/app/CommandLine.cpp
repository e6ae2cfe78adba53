#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace hk {

namespace {

constexpr int BadUsage = 2;

bool ParseScreenshot(const std::string& arg, std::pair<std::string, double>& out, std::string& error)
{
    size_t at = arg.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == arg.size()) {
        error = "--screenshot expects FILE@SECONDS, got '" + arg + "'";
        return false;
    }
    try {
        size_t used = 0;
        double t = std::stod(arg.substr(at + 1), &used);
        if (used != arg.size() - at - 1 || t < 0) throw std::invalid_argument("time");
        out = {arg.substr(0, at), t};
    } catch (const std::exception&) {
        error = "--screenshot time in '" + arg + "' is not a number of seconds";
        return false;
    }
    return true;
}

bool ParseWindow(const std::string& arg, int& w, int& h)
{
    size_t x = arg.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(arg.substr(0, x));
        h = std::stoi(arg.substr(x + 1));
    } catch (const std::exception&) {
        return false;
    }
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
    app.add_flag("--headless", o.headless, "No window: SDL offscreen video and dummy audio");
    app.add_option("--seconds", o.seconds, "Quit after this many seconds of unscaled time")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", o.fixedDt, "Every frame advances exactly this many seconds")->check(CLI::PositiveNumber);
    app.add_option("--input", o.inputScript, "Timed input script")->check(CLI::ExistingFile);
    app.add_flag("--trace", o.trace, "JSON lines on standard output");
    app.add_option("--screenshot", screenshots, "PNG of the frame at unscaled time T: FILE@T (repeatable)");
    app.add_option("--scene", o.scene, "Open this scene alone (Sandbox, Playground, UiGallery)");
    app.add_option("--open-level", o.openLevel, "Store this open level before start-up")->check(CLI::PositiveNumber);
    app.add_option("--data-dir", o.dataDir, "Folder for saves, logs and service files");
    app.add_option("--flavour", o.flavour, "Build flavour");
    app.add_option("--device", o.deviceProfile, "Device profile (JSON)")->check(CLI::ExistingFile);
    app.add_option("--window", window, "Window size WxH");
    app.add_option("--remote-config", o.remoteConfig, "Remote settings: an http(s) URL or a file");
    app.add_option("--seed", o.seed, "Seed of the shared random generator (replays, tests, verify)");
    app.add_option("--remote-config-timeout", o.remoteConfigTimeout, "Seconds the settings transfer may take")
        ->check(CLI::Range(0.1, 120.0));
    app.add_option("--analytics-endpoint", o.analyticsEndpoint, "Where analytics and attribution events are sent (http or https)");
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
        if (!window.empty() && !ParseWindow(window, o.windowWidth, o.windowHeight)) {
            throw CLI::ValidationError("--window", "expects WxH such as 1280x720, got '" + window + "'");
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
