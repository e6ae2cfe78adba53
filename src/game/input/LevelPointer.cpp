#include "game/input/LevelPointer.h"

#include "engine/core/Trace.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/camera/LevelCamera.h"
#include "game/input/GameInput.h"

#include <algorithm>

namespace hk {

namespace {

// The trace line of every raise: tests and the verifier follow the pointer through it.
void TracePointer(const char* op)
{
    if (Trace::Enabled()) Trace::Write("pointer", {{"op", op}, {"pos", LevelPointer::PressPosition}});
}

void RaiseDown()
{
    TracePointer("down");
    LevelPointer::PointerDown.Raise();
}

void RaiseUp()
{
    TracePointer("up");
    LevelPointer::PointerUp.Raise();
}

} // namespace

void LevelPointer::Activate()
{
    IsActive = true;
    Reset();
}

void LevelPointer::Deactivate()
{
    IsActive = false;
    Reset();
}

void LevelPointer::Pause()
{
    IsPaused = true;
    SetImageCatchesTouches(false);
    Reset();
}

void LevelPointer::Unpause()
{
    IsPaused = false;
    SetImageCatchesTouches(true);
    Reset();
}

void LevelPointer::SetImageCatchesTouches(bool on)
{
    if (instance && instance->image) instance->image->raycastTarget = on;
}

void LevelPointer::Drive(bool pressed, Vec2 world)
{
    if (pressed) {
        const bool wasPressed = IsPressed;
        IsPressed = true;
        PressPosition = world;
        if (!wasPressed) RaiseDown();
    } else if (IsPressed) {
        IsPressed = false;
        RaiseUp();
    }
}

void LevelPointer::Reset()
{
    IsPressed = false;
    if (instance) instance->activeLevelTouchIds.clear();
    RaiseUp();
}

void LevelPointer::Awake()
{
    instance = this;
    image = GetComponent<Image>();
}

void LevelPointer::Start()
{
    if (activateOnStart) Activate();
}

void LevelPointer::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void LevelPointer::Reflect(Fields<LevelPointer>& f)
{
    // For data that switches the pointer (views' buttons, scenes without a level flow).
    f.Field("activateOnStart", &LevelPointer::activateOnStart);
    f.Method("Activate", &LevelPointer::ActivateCall);
    f.Method("Deactivate", &LevelPointer::DeactivateCall);
    f.Method("Reset", &LevelPointer::ResetCall);
}

void LevelPointer::Update()
{
    hk::Camera* camera = LevelCamera::Camera();
    InputSystem* input = InputSystem::Current();
    if (!camera || !IsActive || IsPaused || IsDriven || !input) return;
    Step(
        input->ActiveTouches(), [this](const Touch& t) { return StartsOnLevelArea(t); },
        [camera](Vec2 screen) { return camera->ScreenToWorldPoint(screen); });
}

bool LevelPointer::StartsOnLevelArea(const Touch& touch)
{
    hits.clear();
    if (GameInput::eventSystem) {
        GameInput::eventSystem->RaycastAll(touch.startPosition, hits);
    } else {
        RaycastAllGraphics(touch.startPosition, hits);
    }
    // Only the level area itself, frontmost: a touch that starts on a button never presses.
    return !hits.empty() && hits.front().gameObject == &gameObject();
}

bool LevelPointer::IsListed(int32_t id) const
{
    return std::find(activeLevelTouchIds.begin(), activeLevelTouchIds.end(), id) != activeLevelTouchIds.end();
}

void LevelPointer::Step(const std::vector<Touch>& touches, const LevelTouchTest& isLevelTouch, const ScreenToWorld& toWorld)
{
    UpdateTouchList(touches, isLevelTouch);
    if (IsPressed) {
        PressedStep(touches, toWorld);
        return;
    }
    // Only a finger that went down this frame presses from here; older ones can only take over.
    // The list update above already ran the ray test of every new touch: a new touch that is
    // listed is a level touch, so the test is not run twice.
    for (const Touch& t : touches) {
        if (t.BeganThisFrame() && IsListed(t.id)) {
            Press(t, toWorld);
            return;
        }
    }
}

void LevelPointer::UpdateTouchList(const std::vector<Touch>& touches, const LevelTouchTest& isLevelTouch)
{
    for (const Touch& t : touches) {
        if (t.BeganThisFrame() && isLevelTouch(t)) activeLevelTouchIds.push_back(t.id);
    }
    for (size_t i = activeLevelTouchIds.size(); i-- > 0;) {
        int32_t id = activeLevelTouchIds[i];
        bool listed = std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.id == id; });
        if (!listed) activeLevelTouchIds.erase(activeLevelTouchIds.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void LevelPointer::PressedStep(const std::vector<Touch>& touches, const ScreenToWorld& toWorld)
{
    auto it = std::find_if(touches.begin(), touches.end(), [this](const Touch& t) { return t.id == pointerTouchId; });
    // The pressing finger missing from the list altogether changes nothing this frame.
    if (it == touches.end()) return;
    if (it->InProgress()) {
        PressPosition = toWorld(it->position);
        return;
    }
    IsPressed = false;
    RaiseUp();
    TakeOver(touches, toWorld);
}

void LevelPointer::TakeOver(const std::vector<Touch>& touches, const ScreenToWorld& toWorld)
{
    for (const Touch& t : touches) {
        if (t.InProgress() && IsListed(t.id)) {
            Press(t, toWorld);
            return;
        }
    }
}

void LevelPointer::Press(const Touch& touch, const ScreenToWorld& toWorld)
{
    IsPressed = true;
    PressPosition = toWorld(touch.position);
    pointerTouchId = touch.id;
    RaiseDown();
}

HK_REGISTER_COMPONENT(LevelPointer);

} // namespace hk
