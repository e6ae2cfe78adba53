#include "game/flow/SolutionGhost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/Solutions.h"
#include "game/input/LevelPointer.h"
#include "game/player/PlayerBody.h"

#include <filesystem>

namespace hk {

HK_REGISTER_COMPONENT(SolutionGhost);

void SolutionGhost::Awake()
{
    instance = this;
    stoppedSubscription = GameManager::LevelStopped.Subscribe([] {
        if (instance) instance->Stop();
    });
}

void SolutionGhost::OnDestroy()
{
    GameManager::LevelStopped.Unsubscribe(stoppedSubscription);
    Stop();
    if (instance == this) instance = nullptr;
}

void SolutionGhost::Request()
{
    if (instance) instance->requested = true;
}

bool SolutionGhost::Requested() { return instance && instance->requested; }
bool SolutionGhost::Watching() { return instance && instance->watching; }


bool SolutionGhost::StartIfRequested(int32_t scene)
{
    if (!instance || !instance->requested) return false;
    instance->requested = false;
    // The solution the verifier proves at the shape nearest this screen.
    const Vec2 screen = UiSystem::ScreenSize();
    const std::string file = SolutionFor(scene, NearestShape(screen.x, screen.y));
    InputScript script;
    std::string error;
    if (file.empty()) {
        Log::Warn("Watch: no stored solution for Level" + std::to_string(scene));
        return false;
    }
    if (!InputScript::Load(file, script, error)) {
        Log::Warn("Watch: " + error);
        return false;
    }
    instance->Begin(std::move(script));
    Trace::Write("ghost", {{"op", "start"}, {"file", std::filesystem::path(file).filename().string()}});
    return true;
}

std::string SolutionGhost::Translate(const std::string& eventName)
{
    if (!Watching() || instance->handedBack) return eventName;
    if (eventName != "LevelPassed" && eventName != "LevelAutoRestarted") return eventName;
    instance->handedBack = true;
    Trace::Write("ghost", {{"op", "end"}, {"reason", eventName == "LevelPassed" ? "won" : "fell"}});
    return "SolutionWatched";
}

void SolutionGhost::Begin(InputScript script)
{
    events.clear();
    // Only presses at world points replay the same on every screen.
    for (const ScriptEvent& e : script.events)
        if (e.kind == ScriptEvent::Kind::DownWorld || e.kind == ScriptEvent::Kind::MoveWorld || e.kind == ScriptEvent::Kind::Up)
            events.push_back(e);
    next = 0;
    clock = LaunchPlayStart;
    lastPressTime = events.empty() ? LaunchPlayStart : events.back().time;
    watching = true;
    handedBack = false;
    LevelPointer::IsDriven = true;
    MakeCharacterGhostly();
}

void SolutionGhost::Stop()
{
    if (!watching) return;
    watching = false;
    LevelPointer::IsDriven = false;
    LevelPointer::Drive(false);
}

void SolutionGhost::MakeCharacterGhostly()
{
    if (!PlayerBody::instance) return;
    GameObject* character = &PlayerBody::instance->gameObject();
    while (character->transform.Parent()) character = &character->transform.Parent()->gameObject;
    std::vector<SpriteRenderer*> sprites;
    character->GetComponentsInChildren(sprites, true);
    for (SpriteRenderer* s : sprites) s->opacity *= GhostOpacity;
}

void SolutionGhost::Update()
{
    if (!watching || handedBack) return;
    // Scaled time: a pause holds the ghost too.
    clock += Time::deltaTime;
    while (next < events.size() && events[next].time <= clock + 1e-6) {
        const ScriptEvent& e = events[next++];
        LevelPointer::Drive(e.kind != ScriptEvent::Kind::Up, e.position);
    }
    if (next >= events.size() && clock > lastPressTime + AfterLastPress) {
        handedBack = true;
        Trace::Write("ghost", {{"op", "end"}, {"reason", "ran out"}});
        GameManager::SendEvent("SolutionWatched");
    }
}

} // namespace hk
