// Watching the solution: "Watch" in the pause menu restarts the level and plays its stored
// solution (content/solutions/Level<scene>.input, or the one for this screen's shape) with the
// character drawn as a translucent ghost, on the live level; fingers are ignored meanwhile. When
// the ghost reaches the candy, falls, or its presses have run out, the level starts again and is
// the player's. A ghost's win passes nothing: it is sent to the level flow as "SolutionWatched".
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"
#include "engine/input/InputScript.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hk {

class SolutionGhost : public Component {
public:
    static inline SolutionGhost* instance = nullptr;

    static constexpr float GhostOpacity = 0.45f;
    // Solutions count from launch, and a launch's level starts playing in its 62nd frame of 1/60 s.
    static constexpr double LaunchPlayStart = 62.0 / 60.0;
    // Seconds after the last release before the level is handed back without a win.
    static constexpr double AfterLastPress = 4.0;

    // The next start of play runs the ghost.
    static void Request();
    static bool Requested();
    static bool Watching();
    // The level flow, as play starts: begins the ghost if one was asked for and the scene has a
    // solution; false otherwise.
    static bool StartIfRequested(int32_t scene);
    // A level-flow event as the ghost turns it: its win or its fall hands the level back.
    static std::string Translate(const std::string& eventName);

    static void Reflect(Fields<SolutionGhost>&) {}
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Begin(InputScript script);
    void Stop();
    void MakeCharacterGhostly();

    std::vector<ScriptEvent> events;
    size_t next = 0;
    double clock = 0;
    double lastPressTime = 0;
    bool requested = false;
    bool watching = false;
    bool handedBack = false;
    int stoppedSubscription = 0;
};

} // namespace hk
