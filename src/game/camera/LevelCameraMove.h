// LevelCameraMove: where the level camera starts, which axes follow the player, and how fast:
// slowly until the first press, then a short ramp to full follow speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace hk {

class CameraController2D;
class CameraSpeedLimit2D;

enum class StartPosition : int32_t {
    Current = 0,      // the camera object's own scene position
    TopRight = 1,
    TopLeft = 2,
    BottomRight = 3,
    BottomLeft = 4,
    MiddleCenter = 5,
    MiddleTop = 6,
    MiddleBottom = 7,
    MiddleRight = 8,
    MiddleLeft = 9,
};

enum class FollowMode : int32_t {
    DontFollow = 0,
    Follow = 1,  // both axes
    FollowX = 2, // horizontal only
    FollowY = 3, // vertical only
};

// Scene form: the member's name ("MiddleCenter") or its number (any number; unknown ones start at
// the origin or do not follow).
void from_json(const nlohmann::json& j, StartPosition& p);
void to_json(nlohmann::json& j, const StartPosition& p);
void from_json(const nlohmann::json& j, FollowMode& m);
void to_json(nlohmann::json& j, const FollowMode& m);

class LevelCameraMove : public Component {
public:
    static constexpr float MaxX = 10.5f; // half the level width
    static constexpr float MaxY = 7.0f;  // half the level height
    static constexpr float FollowPlayerSpeed = 1.0f;   // world units per second before the first press
    static constexpr float FollowSpeed = 5.0f;         // after it
    static constexpr float FollowSpeedRampTime = 0.5f; // seconds of the linear rise between them

    StartPosition startPosition = StartPosition::Current;
    FollowMode followMode = FollowMode::DontFollow;
    CameraController2D* controller = nullptr;   // on the same object, taken at creation
    Ref<CameraSpeedLimit2D> speedLimit;         // the controller's speed-limit extension
    Ref<GameObject> cameraTarget;               // the follow target made at start
    bool isFollowPlayerSpeed = false;           // the slow start-up follow speed is in force

    static void Reflect(Fields<LevelCameraMove>& f);

    // The start point of `p`, world units; `current` is the camera's own scene position.
    static Vec2 StartPoint(StartPosition p, Vec2 current);

    // Slow follow again until the next press (for level data; no caller in code).
    void SetFollowPlayerSpeed();

    void OnPointerDown();
    void OnCameraControllerResized();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

} // namespace hk
