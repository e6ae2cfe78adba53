#include "game/input/AimCursor.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/WorldToScreen.h"
#include "engine/render/RendererInfo.h"
#include "engine/render/Shape.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/input/LevelPointer.h"
#include "game/player/PlayerBody.h"

#include <algorithm>
#include <cmath>

namespace hk {

HK_REGISTER_COMPONENT(AimCursor);

void AimCursor::Reflect(Fields<AimCursor>& f)
{
    ReflectGraphic(f);
    f.Field("startSpeed", &AimCursor::startSpeed);
    f.Field("topSpeed", &AimCursor::topSpeed);
    f.Field("rampSeconds", &AimCursor::rampSeconds);
    f.Field("deadZone", &AimCursor::deadZone);
    f.Field("startOffset", &AimCursor::startOffset);
    f.Field("size", &AimCursor::size);
}

void AimCursor::Awake()
{
    Graphic::Awake();
    raycastTarget = false;
    instance = this;
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    // Shared with the interface, which reads the same file's map "Menus".
    try {
        actions = input->SharedAsset("AimInput");
    } catch (const std::exception& e) {
        Log::Error(std::string("AimCursor: ") + e.what() + "; the level takes no keys or pad");
        return;
    }
    aim = actions->FindAction("Level/Aim");
    fire = actions->FindAction("Level/Fire");
    if (!aim || !fire) {
        Log::Error("AimCursor: content/input/AimInput.json: the map 'Level' needs the actions 'Aim' and 'Fire'");
        aim = fire = nullptr;
        return;
    }
    aim->Enable();
    fire->Enable();
    levelStartedSubscription = GameManager::LevelStarted.Subscribe([this] { placeAtLevelStart = true; });
}

void AimCursor::OnDestroy()
{
    GameManager::LevelStarted.Unsubscribe(levelStartedSubscription);
    if (pressing) Finger(SDL_FINGERUP);
    if (EventSystem::current) EventSystem::current->sendNavigationEvents = true;
    if (instance == this) instance = nullptr;
}

void AimCursor::PlaceAtLevelStart(Vec2 screen)
{
    position = screen * 0.5f;
    if (PlayerBody::instance && WorldToScreenPoint) position = WorldToScreenPoint(PlayerBody::Position() + startOffset);
    position = {std::clamp(position.x, 0.0f, screen.x), std::clamp(position.y, 0.0f, screen.y)};
}

// Speed rises with the time held, so a tap nudges and a hold crosses the screen.
void AimCursor::Move(Vec2 direction, Vec2 screen)
{
    heldSeconds += static_cast<float>(Time::unscaledDeltaTime);
    const float ramp = rampSeconds > 0 ? std::min(1.0f, heldSeconds / rampSeconds) : 1.0f;
    const float speed = (startSpeed + (topSpeed - startSpeed) * ramp) * screen.y;
    const float step = speed * static_cast<float>(Time::unscaledDeltaTime);
    // Screen y grows downwards, the stick's and the arrows' upwards.
    position.x = std::clamp(position.x + direction.x * step, 0.0f, screen.x);
    position.y = std::clamp(position.y - direction.y * step, 0.0f, screen.y);
}

void AimCursor::Finger(Uint32 type)
{
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    input->Queue(InputSystem::FingerEventAt(type, TouchDevice, 0, position));
    pressing = type != SDL_FINGERUP;
}

void AimCursor::Update()
{
    const bool levelTakesPresses = LevelPointer::IsActive && !LevelPointer::IsPaused;
    if (EventSystem::current) EventSystem::current->sendNavigationEvents = !levelTakesPresses;
    const Vec2 screen = UiSystem::ScreenSize();
    if (!levelTakesPresses) {
        if (pressing) Finger(SDL_FINGERUP);
        shown = false;
        heldSeconds = 0;
        levelWasActive = false;
        return;
    }
    if (!aim || !fire) return;
    if (!levelWasActive && placeAtLevelStart) {
        PlaceAtLevelStart(screen);
        placeAtLevelStart = false;
    }
    levelWasActive = true;

    // A real touch or the mouse takes over: the cursor goes until the keys or the pad are used again.
    if (InputSystem* input = InputSystem::Current()) {
        const Touch* own = input->Touches().FindBySource({TouchDevice, 0});
        for (const Touch& t : input->Touches().Touches())
            if (t.BeganThisFrame() && (!own || t.id != own->id)) shown = false;
    }

    Vec2 direction = aim->ReadVector2();
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length > deadZone) {
        if (length > 1.0f) direction = direction * (1.0f / length);
        Move(direction, screen);
        shown = true;
        if (pressing) Finger(SDL_FINGERMOTION);
    } else {
        heldSeconds = 0;
    }
    if (fire->WasPressedThisFrame() && !pressing) {
        shown = true;
        Finger(SDL_FINGERDOWN);
    } else if (!fire->IsPressed() && pressing) {
        Finger(SDL_FINGERUP);
    }
}

void AimCursor::Draw(SDL_Renderer* renderer)
{
    if (!shown) return;
    const float scale = Rect().BasePixelScale() > 0 ? Rect().BasePixelScale() : 1.0f;
    const float across = size * scale;
    auto stamp = [&](ShapeDef def) {
        const CachedTexture& t = ShapeCache::Get(renderer, def, 1.0f);
        if (!t.texture) return;
        SDL_SetTextureAlphaMod(t.texture, ColorByte(DrawAlpha()));
        SDL_FRect dst{position.x - t.size.x * 0.5f, position.y - t.size.y * 0.5f, t.size.x, t.size.y};
        SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
    };
    // A light ring with a dark rim reads on the bright day sky and the night alike.
    ShapeDef ring;
    ring.kind = ShapeKind::Circle;
    ring.size = {across, across};
    ring.fill = {0, 0, 0, 0};
    ring.outline = {0.11f, 0.13f, 0.25f, 0.9f};
    ring.outlineWidth = std::round(7 * scale);
    stamp(ring);
    ring.size = {across - 4 * scale, across - 4 * scale};
    ring.outline = color;
    ring.outlineWidth = std::round(3 * scale);
    stamp(ring);
    ShapeDef dot;
    dot.kind = ShapeKind::Circle;
    dot.size = Vec2{1, 1} * std::round((pressing ? 16 : 8) * scale);
    dot.fill = pressing ? Color{1.0f, 0.85f, 0.25f, 1.0f} : color;
    dot.outline = {0.11f, 0.13f, 0.25f, 0.9f};
    dot.outlineWidth = std::round(2 * scale);
    stamp(dot);
}

} // namespace hk
