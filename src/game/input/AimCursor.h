// AimCursor: the level played without a mouse or a touch screen. The arrow keys, a gamepad's left
// stick or its pad move a cursor over the level, faster the longer they are held; space, the
// gamepad's south button or its right trigger press at the cursor as a finger would, so the hook
// fires toward it and lets go on release. The cursor shows only while these are in use (a touch or
// the mouse hides it again) and only while the level takes presses. Its actions are the map
// "Level" of content/input/AimInput.json.
//
// While the level takes presses the interface does not navigate: the same keys would otherwise
// move the selection to the pause button and press it. Escape still pauses.
#pragma once

#include "engine/core/Math.h"
#include "engine/data/Registry.h"
#include "engine/input/InputActions.h"
#include "engine/ui/Graphic.h"

#include <SDL.h>
#include <memory>

namespace hk {

class AimCursor : public Graphic {
public:
    // The cursor's finger comes from its own touch device, never mixed with a real one.
    static constexpr SDL_TouchID TouchDevice = 0x41494d;

    static inline AimCursor* instance = nullptr;

    float startSpeed = 0.3f;    // screen heights a second as a move begins
    float topSpeed = 1.4f;      // reached after rampSeconds of holding
    float rampSeconds = 0.7f;
    float deadZone = 0.2f;      // of a stick's deflection
    Vec2 startOffset{0, 3};     // world units from the character where each level's cursor starts
    float size = 46;            // canvas units across

    bool Shown() const { return shown; }
    Vec2 Position() const { return position; } // drawable pixels
    bool Pressing() const { return pressing; }

    static void Reflect(Fields<AimCursor>& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Draw(SDL_Renderer* renderer) override;

private:
    void PlaceAtLevelStart(Vec2 screen);
    void Move(Vec2 direction, Vec2 screen);
    void Finger(Uint32 type);

    std::shared_ptr<InputActionAsset> actions;
    InputAction* aim = nullptr;
    InputAction* fire = nullptr;
    Vec2 position{};
    float heldSeconds = 0;
    bool shown = false;
    bool pressing = false;
    bool levelWasActive = false;
    bool placeAtLevelStart = true;
    int levelStartedSubscription = 0;
};

} // namespace hk
