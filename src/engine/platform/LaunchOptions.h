// What the game was started with: read by the layers and services that the command line steers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hk {

struct LaunchOptions {
    bool headless = false;
    double seconds = -1.0;      // quit after this much unscaled time; negative: run until closed
    double fixedDt = 0.0;       // every frame advances exactly this; 0: the wall clock
    std::string inputScript;
    bool trace = false;
    bool stats = false;         // record each frame's work and interval; summary at exit
    std::vector<std::pair<std::string, double>> screenshots; // file, unscaled time
    std::string scene;          // open this scene alone instead of the game
    bool watch = false;         // with a scene: rebuild it when its file or a prefab changes
    int openLevel = 0;          // 0: leave the stored open level alone
    std::string dataDir;
    std::string flavour;
    std::string deviceProfile;
    std::string remoteConfig;
    double remoteConfigTimeout = 0.0; // seconds the whole settings transfer may take; 0: the services' own limit
    std::string analyticsEndpoint;    // where analytics and attribution events are sent; empty: the build's
    std::string renderer = "auto"; // auto, software or accelerated (a window's renderer)
    int windowWidth = 1280;
    int windowHeight = 720;
    std::optional<uint64_t> seed; // the shared random generator's seed; none: a new one each launch

    // The options of the running game.
    static LaunchOptions& Current()
    {
        static LaunchOptions options;
        return options;
    }
};

} // namespace hk
