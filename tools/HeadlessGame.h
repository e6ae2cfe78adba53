// The real game booted headless in this process and stepped frame by frame by its owner, so a
// tool can play a level many times without starting a game process for each try.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/World.h"
#include "engine/platform/LaunchOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace hk::tools {

class HeadlessGame {
public:
    HeadlessGame() = default;
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame();

    // Boots as `hookling --headless` with these options would (data folder, seed, device, services,
    // window, the main scene). Returns false with a message when start-up fails. Once per process:
    // the game's singletons and the platform are process-wide.
    bool Start(const LaunchOptions& options, std::string& error);
    // One frame of `dt` seconds; false once the game asked to quit.
    bool Frame(double dt);
    World& Game() { return *world; }

private:
    std::unique_ptr<World> world;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    bool platformUp = false;
};

} // namespace hk::tools
