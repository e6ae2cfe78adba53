// `--watch`: a designer edits a level with the game open; saving the file brings the new version up
// in the same window, from the level's start.
#pragma once

#include <filesystem>
#include <string>

namespace hk {

class World;

class SceneWatch {
public:
    // Watches content/scenes/<scene>.json and every prefab the content folder holds.
    explicit SceneWatch(std::string scene);

    // Looks at the files every `interval` seconds of `now`; when one changed since the last look,
    // rebuilds the scene in `world` (at the start of the next frame). A file that no longer parses
    // is reported and the running scene is kept, so a half-written save costs nothing.
    void Poll(World& world, double now);

    int Reloads() const { return reloads; }
    static constexpr double interval = 0.25;

private:
    std::filesystem::file_time_type NewestChange() const;

    std::string scene;
    std::filesystem::file_time_type seen;
    double nextLook = 0;
    int reloads = 0;
};

} // namespace hk
