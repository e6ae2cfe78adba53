// ConsoleOverlay: draws the debug console over the game with Dear ImGui, once the console is
// initialised: the on-screen trigger, the panel (log view with filter and levels, the options by
// category, the status entries by category with their pins, the frame-time and physics-step graph),
// the pinned entries and the docked graph. Before that it costs one check per frame step.
//
// Pointers that go down on the trigger or the open panel belong to the console (InputOverlay): the
// game never sees them. Keys go to the console while its panel is open. Keys, text and the wheel
// reach Dear ImGui through its SDL2 backend; the pointer is the game's own finger (mouse or
// touch), and the frame's time is the game's unscaled time, so scripted runs replay exactly.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"

#include <SDL.h>
#include <array>
#include <string>

struct ImGuiContext;

namespace hk {

class ConsoleOverlay : public EngineSystem, public InputOverlay {
public:
    static constexpr int SystemOrder = 3000; // draws after the world and the interface
    static constexpr int GraphFrames = 240;

    ConsoleOverlay();
    ~ConsoleOverlay() override;
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

    int Order() const override { return SystemOrder; }
    void ReadInput() override;
    void FixedStep(float dt) override;
    void AfterUpdate() override;
    void Render(float alpha) override;

    bool Captures(Vec2 drawablePoint) const override;
    void Pointer(const FingerEvent& e) override;
    void Hover(Vec2 drawablePoint) override;
    bool WantsKeyboard() const override;

    // Screen rectangles (drawable pixels) of the trigger and the panel for this frame's layout.
    Rect TriggerRect() const;
    Rect PanelRect() const;
    bool Active() const { return context != nullptr; }

private:
    bool StartImGui();
    void StopImGui();
    void FitScale();
    Rect Area() const;
    void DrawTrigger();
    void DrawPanel();
    void DrawLog();
    void DrawOptions();
    void DrawStatus();
    void DrawGraph(bool compact);
    void DrawPinned();
    void DrawDockedGraph();

    ImGuiContext* context = nullptr;
    int eventSubscription = 0;
    float scale = 0.0f;
    Vec2 pointer{-1.0e6f, -1.0e6f};
    bool pointerDown = false;
    bool pressLatched = false; // a press seen since the last frame, even if it lifted again at once
    // A finger lands where the pointer was not: Dear ImGui sees it there for a frame before the
    // press, as it would a mouse that moved there, or it takes the press for the old spot's widget.
    bool settling = false;
    int pointerCount = 0;
    bool keyboardWanted = false;

    // Graph: milliseconds per frame (wall clock, start to start) and of the frame's physics steps.
    std::array<float, GraphFrames> frameMs{};
    std::array<float, GraphFrames> physicsMs{};
    int graphAt = 0;
    float stepMsThisFrame = 0.0f;
    Uint64 lastFrameStart = 0;

    // Log view.
    char filter[128] = {};
    bool showInfo = true, showWarnings = true, showErrors = true;
    bool followLog = true;
};

} // namespace hk
