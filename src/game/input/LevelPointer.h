// LevelPointer: the player's touches on the level area as one pointer — pressed or not, where it
// presses in world units, and the events PointerDown and PointerUp.
//
// The level area is a full-screen image of the main scene's interface beneath every control: a
// touch counts for the level only when it starts on that image. Several fingers may rest on the
// level; one of them presses, and when it lifts another finger that started on the level and is
// still down takes over in the same frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"
#include "engine/input/Touch.h"
#include "engine/ui/UiEvents.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace hk {

class Image;

class LevelPointer : public Component {
public:
    static inline LevelPointer* instance = nullptr;

    static inline bool IsActive = false;   // the level accepts touches (level flow, pause button)
    static inline bool IsPaused = false;   // touches suspended by a tutorial
    static inline bool IsPressed = false;  // a finger presses the level now
    static inline Vec2 PressPosition{};    // world units; updated every frame while pressed, kept after release
    // Presses made by the game itself (the solution's ghost) instead of fingers, which are ignored
    // meanwhile. Drive(true, p) presses at p or moves the press there; Drive(false) releases.
    static inline bool IsDriven = false;
    static void Drive(bool pressed, Vec2 world = {});

    // Raised after IsPressed / PressPosition took their new values. Main thread only.
    static inline Event<> PointerDown;
    static inline Event<> PointerUp;

    static void Activate();   // IsActive := true, then Reset
    static void Deactivate(); // IsActive := false, then Reset
    static void Pause();      // IsPaused := true, the image stops catching touches, Reset
    static void Unpause();    // IsPaused := false, the image catches touches again, Reset
    // Releases the pointer and forgets every finger; raises PointerUp even when nothing was pressed.
    static void Reset();

    int32_t pointerTouchId = 0;                // touch id of the pressing finger
    std::vector<int32_t> activeLevelTouchIds;  // touches that began on the level and are still listed, oldest first
    Image* image = nullptr;                    // the level area: the image of this element, taken at creation
    bool activateOnStart = false;              // scenes without a level flow (playgrounds) switch it on themselves

    // Whether a touch that has just begun started on the level area.
    using LevelTouchTest = std::function<bool(const Touch&)>;
    // Screen pixels (origin top left) to world units.
    using ScreenToWorld = std::function<Vec2(Vec2 screen)>;

    // One frame's work on the platform's active touches (in the platform's order). Update calls it
    // with the real touches, the interface's ray test and the level camera.
    void Step(const std::vector<Touch>& touches, const LevelTouchTest& isLevelTouch, const ScreenToWorld& toWorld);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(Fields<LevelPointer>& f);
    // The static switches as methods data can call by name ("Activate", "Deactivate", "Reset").
    void ActivateCall() { Activate(); }
    void DeactivateCall() { Deactivate(); }
    void ResetCall() { Reset(); }

private:
    void UpdateTouchList(const std::vector<Touch>& touches, const LevelTouchTest& isLevelTouch);
    void PressedStep(const std::vector<Touch>& touches, const ScreenToWorld& toWorld);
    void TakeOver(const std::vector<Touch>& touches, const ScreenToWorld& toWorld);
    void Press(const Touch& touch, const ScreenToWorld& toWorld);
    bool IsListed(int32_t id) const;
    // The interface's ray test at the touch's start: the frontmost hit must be this element.
    bool StartsOnLevelArea(const Touch& touch);
    static void SetImageCatchesTouches(bool on);

    std::vector<RaycastResult> hits; // reused by every ray test
};

} // namespace hk
