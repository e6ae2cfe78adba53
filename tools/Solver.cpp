#include "Solver.h"

#include "HeadlessGame.h"
#include "app/Automation.h"
#include "app/Verify.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WorldToScreen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/flow/GameManager.h"
#include "game/input/LevelPointer.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerHook.h"
#include "game/progress/LevelsManager.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

namespace hk::tools {

namespace {

constexpr double PlayFrame = 1.0 / 60.0;    // seconds a frame of play advances: the replay's own step
constexpr double TransitionFrame = 0.1;     // frames between tries (menus, level reload) need no finer step
constexpr double StartTimeout = 60.0;       // unscaled seconds a level may take to become playable
constexpr double FirstWaitMax = 1.5;        // seconds before the first press
constexpr double WaitMax = 1.0;             // seconds between a release and the next press
constexpr double HoldMin = 0.15;            // seconds a press is held at least...
constexpr double HoldMax = 2.5;             // ...and at most
constexpr double SettleMin = 0.5;           // after the last release, play on at least this long...
constexpr double SettleMax = 4.0;           // ...and until everything rests, or this long
constexpr double RestSpeed = 0.05;          // units a second under which a body counts as resting
constexpr double RestTime = 0.5;            // seconds everything must rest for the try to be over
constexpr double ScriptSlack = 0.002;       // a script line lands this much before its frame's end
constexpr double PauseCorner = 0.16;        // the pause button's square, as a share of the screen height
constexpr int PlaceTries = 40;              // random places tried for a press before any on-screen point
constexpr size_t KeptSolutions = 8;         // winning sequences of the fewest presses kept for proof

enum class Outcome { None, Won, Lost };

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Everything the hook could be aimed at: the solid shapes of the level but the character's own.
std::vector<b2Fixture*> Targets()
{
    std::vector<b2Fixture*> out;
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!physics || !PlayerBody::Body()) return out;
    const Transform* character = PlayerBody::Body()->gameObject().transform.Parent();
    for (b2Body* b = physics->B2World().GetBodyList(); b; b = b->GetNext()) {
        auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
        if (rb && (rb == PlayerBody::Body() || (character && rb->gameObject().transform.Parent() == character))) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (c && !c->IsTrigger() && !f->IsSensor()) out.push_back(f);
        }
    }
    return out;
}

bool OnScreen(Vec2 world)
{
    if (!WorldToScreenPoint) return false;
    Vec2 p = WorldToScreenPoint(world);
    float w = static_cast<float>(Platform::DrawableWidth()), h = static_cast<float>(Platform::DrawableHeight());
    if (p.x < 1 || p.y < 1 || p.x > w - 1 || p.y > h - 1) return false;
    float corner = static_cast<float>(PauseCorner) * h;
    return !(p.x > w - corner && p.y < corner);
}

// A place on a hookable surface within the hook's reach and on screen; failing that, any point on
// screen within reach (a shot into the air is a press a player makes too).
Vec2 PickPlace(std::mt19937_64& rng)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Vec2 player = PlayerBody::Position();
    std::vector<b2Fixture*> targets = Targets();
    for (int i = 0; i < PlaceTries && !targets.empty(); ++i) {
        b2Fixture* f = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng)];
        b2AABB box = f->GetAABB(0);
        b2Vec2 p{box.lowerBound.x + unit(rng) * (box.upperBound.x - box.lowerBound.x),
                 box.lowerBound.y + unit(rng) * (box.upperBound.y - box.lowerBound.y)};
        b2Shape::Type type = f->GetType();
        if ((type == b2Shape::e_polygon || type == b2Shape::e_circle) && !f->TestPoint(p)) continue;
        Vec2 v{static_cast<float>(Round3(p.x)), static_cast<float>(Round3(p.y))};
        if (Distance(v, player) > PlayerHook::MaxDistance || !OnScreen(v)) continue;
        return v;
    }
    for (int i = 0; i < PlaceTries; ++i) {
        float angle = unit(rng) * 6.2831853f, reach = (0.2f + 0.8f * unit(rng)) * PlayerHook::MaxDistance;
        Vec2 v = player + Vec2{std::cos(angle) * reach, std::sin(angle) * reach};
        v = {static_cast<float>(Round3(v.x)), static_cast<float>(Round3(v.y))};
        if (OnScreen(v)) return v;
    }
    return {static_cast<float>(Round3(player.x)), static_cast<float>(Round3(player.y + 2.0f))};
}

float FastestBody()
{
    float fastest = 0.0f;
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!physics) return fastest;
    for (b2Body* b = physics->B2World().GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody && b->IsEnabled() && b->IsAwake()) fastest = std::max(fastest, b->GetLinearVelocity().Length());
    }
    return fastest;
}

// The play of one level over and over: waits for it to become playable, plays one sequence,
// starts it again.
class Player {
public:
    Player(HeadlessGame& g, int s, int l) : game(g), scene(s), level(l)
    {
        subscription = GameManager::EventSent.Subscribe([this](const std::string& name) { OnFlowEvent(name); });
    }
    ~Player() { GameManager::EventSent.Unsubscribe(subscription); }

    // Steps until the level plays and takes touches; the start time is that of the next frame.
    bool WaitUntilPlayable(double dt, std::string& error)
    {
        double deadline = Time::unscaledTime + StartTimeout;
        while (!Playable()) {
            if (!game.Frame(dt)) {
                error = "the game quit while the level was loading";
                return false;
            }
            if (Time::unscaledTime > deadline) {
                error = "level " + std::to_string(level) + " did not become playable within " + std::to_string(int(StartTimeout)) + " s";
                return false;
            }
        }
        outcome = Outcome::None;
        start = Time::unscaledTime;
        return true;
    }

    // Plays frames until `frames` have passed or the level is decided.
    void Play(int frames)
    {
        for (int i = 0; i < frames && outcome == Outcome::None; ++i) Step();
    }

    // Presses at `world` in the coming frame; returns the script time of the press.
    double Down(Vec2 world) { return Push(ScriptEvent::Kind::DownWorld, world); }
    double Up() { return Push(ScriptEvent::Kind::Up, {}); }

    // Plays on after the last release until everything rests or the try is decided.
    void Settle()
    {
        double rested = 0.0, played = 0.0;
        while (outcome == Outcome::None && played < SettleMax) {
            Step();
            played += PlayFrame;
            rested = FastestBody() < RestSpeed ? rested + PlayFrame : 0.0;
            if (played >= SettleMin && rested >= RestTime) break;
        }
    }

    // Ends a try that is still in play (or stopped in the pause menu) through the menu's restart,
    // as a player would; a won or lost level moves on by itself.
    void Restart()
    {
        restarting = true;
        if (GameManager::IsState("PlayLevel")) GameManager::SendEvent("PauseButton");
        if (GameManager::IsState("PauseMenu")) GameManager::SendEvent("RestartButton");
        restarting = false;
    }

    Outcome Result() const { return outcome; }
    double Start() const { return start; }
    double Played() const { return Time::unscaledTime - start; }

private:
    bool Playable() const
    {
        return GameManager::IsState("PlayLevel") && LevelsManager::CurrentLevel() == level && LevelPointer::IsActive &&
               !LevelPointer::IsPaused && PlayerBody::Body() && WorldToScreenPoint;
    }

    double Push(ScriptEvent::Kind kind, Vec2 world)
    {
        double upcoming = Time::unscaledTime + PlayFrame;
        ScriptEvent e;
        e.time = upcoming - ScriptSlack;
        e.kind = kind;
        e.id = 1;
        e.position = world;
        pending.push_back(e);
        Step();
        return e.time - start;
    }

    void Step()
    {
        if (!pending.empty()) {
            Automation automation;
            automation.SetScript(InputScript{pending});
            pending.clear();
            std::string ignored;
            automation.Dispatch(Time::unscaledTime + PlayFrame, ignored);
        }
        game.Frame(PlayFrame);
    }

    void OnFlowEvent(const std::string& name)
    {
        if (name == "LevelPassed" && outcome == Outcome::None) outcome = Outcome::Won;
        if (name == "LevelAutoRestarted" && outcome == Outcome::None) outcome = Outcome::Lost;
        // A press that reached the pause button spoils the try.
        if (name == "PauseButton" && !restarting && outcome == Outcome::None) outcome = Outcome::Lost;
        // A won level moves on: back to the same one, which stays the open level.
        if (name == "PassLevelExit") {
            LevelsManager::SetCurrentLevel(level);
            LevelsManager::SetOpenLevel(level);
        }
    }

    HeadlessGame& game;
    int scene;
    int level;
    int subscription = 0;
    Outcome outcome = Outcome::None;
    bool restarting = false;
    double start = 0.0;
    std::vector<ScriptEvent> pending;
};

} // namespace

bool Solve(const SolveSettings& settings, const std::string& dataDir, SolveResult& result, std::string& error)
{
    std::vector<int> order;
    try {
        order = PlayOrder();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    auto it = std::find(order.begin(), order.end(), settings.scene);
    if (it == order.end()) {
        error = "scene " + std::to_string(settings.scene) + " is not in the play order";
        return false;
    }
    int level = static_cast<int>(it - order.begin()) + 1;

    LaunchOptions options;
    options.headless = true;
    options.fixedDt = PlayFrame;
    options.openLevel = level;
    options.dataDir = dataDir;
    options.seed = VerifySeed;
    options.windowWidth = settings.width;
    options.windowHeight = settings.height;
    HeadlessGame game;
    if (!game.Start(options, error)) return false;

    result = SolveResult{};
    result.attemptsByPresses.assign(static_cast<size_t>(settings.maxPresses) + 1, 0);
    result.winsByPresses.assign(static_cast<size_t>(settings.maxPresses) + 1, 0);
    std::mt19937_64 rng(settings.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto frames = [&](double lo, double hi) { return static_cast<int>(std::lround((lo + unit(rng) * (hi - lo)) / PlayFrame)); };

    Player player(game, settings.scene, level);
    auto began = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    // The first try starts from launch, so its start time is the one a replay from launch sees.
    if (!player.WaitUntilPlayable(PlayFrame, error)) return false;
    const double launchToPlay = player.Start();

    while (result.attempts < settings.attempts && elapsed() < settings.seconds) {
        if (result.attempts > 0 && !player.WaitUntilPlayable(TransitionFrame, error)) return false;
        const int presses = 1 + static_cast<int>(result.attempts % settings.maxPresses);
        std::vector<Press> sequence;
        for (int p = 0; p < presses && player.Result() == Outcome::None; ++p) {
            player.Play(frames(0.0, p == 0 ? FirstWaitMax : WaitMax));
            if (player.Result() != Outcome::None) break;
            Press press;
            press.world = PickPlace(rng);
            press.time = launchToPlay + player.Down(press.world);
            player.Play(frames(HoldMin, HoldMax));
            press.hold = launchToPlay + player.Up() - press.time;
            sequence.push_back(press);
        }
        player.Settle();
        result.gameSeconds += player.Played();
        ++result.attempts;
        ++result.attemptsByPresses[static_cast<size_t>(presses)];
        if (player.Result() == Outcome::Won) {
            ++result.wins;
            // A try may win before its last press: it counts with the presses it used.
            int used = static_cast<int>(sequence.size());
            ++result.winsByPresses[static_cast<size_t>(presses)];
            if (result.fewestPresses == 0 || used < result.fewestPresses) {
                result.fewestPresses = used;
                result.solutions.clear();
            }
            if (used == result.fewestPresses && result.solutions.size() < KeptSolutions) result.solutions.push_back(sequence);
            if (settings.stopAtFirstWin) break;
        }
        player.Restart();
    }
    result.wallSeconds = elapsed();
    return true;
}

std::string SolutionScript(int scene, const std::vector<Press>& presses, const std::string& note)
{
    std::string text = "# Level " + std::to_string(scene) + ": found by leveltool solve. " + note + "\n";
    char line[96];
    for (const Press& p : presses) {
        std::snprintf(line, sizeof line, "%.3f downw 1 %.3f %.3f\n", p.time, p.world.x, p.world.y);
        text += line;
        std::snprintf(line, sizeof line, "%.3f up 1\n", p.time + p.hold);
        text += line;
    }
    return text;
}

} // namespace hk::tools
