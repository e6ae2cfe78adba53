// The hook in the real game: the Playground booted headless, driven by input scripts, read back
// through the `hook` and `pointer` trace.
#include "support/RunGame.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using hk::test::GameRun;

struct HookLine {
    std::string state;
    double t = 0.0;
    double px = 0.0, py = 0.0; // the character's body
    double hx = 0.0, hy = 0.0; // the hook
};

std::vector<HookLine> HookLines(const GameRun& run)
{
    std::vector<HookLine> out;
    for (const auto& l : run.OfKind("hook")) {
        out.push_back({l["state"], l["t"], l["player"][0], l["player"][1], l["hook"][0], l["hook"][1]});
    }
    return out;
}

std::vector<std::string> States(const std::vector<HookLine>& lines)
{
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.state);
    return out;
}

std::vector<std::string> PointerOps(const GameRun& run)
{
    std::vector<std::string> out;
    for (const auto& l : run.OfKind("pointer")) out.push_back(l["op"]);
    return out;
}

// Runs the Playground with `script` (input script lines). `extra` adds arguments such as a frame step.
GameRun Play(const std::string& name, const std::string& script, double seconds, std::vector<std::string> extra = {})
{
    std::string data = hk::test::FreshFolder(name);
    std::string input = hk::test::WriteFile(data, name + ".input", script);
    std::vector<std::string> args{"--headless", "--scene", "Playground", "--seconds", std::to_string(seconds),
                                  "--trace", "--data-dir", data, "--input", input};
    args.insert(args.end(), extra.begin(), extra.end());
    return hk::test::RunHookling(args);
}

} // namespace

TEST(HookPlayground, PressOnACeilingHoldAndReleaseSticksThenComesHome)
{
    // The underside of the left ceiling (its box spans x -8.5..-3.5 and y 3.95..4.45).
    GameRun run = Play("hook_ceiling", "0.5 downw 1 -5 3.95\n2.5 up 1\n", 4.0);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto lines = HookLines(run);
    EXPECT_EQ(States(lines), (std::vector<std::string>{"Idle", "ForwardFlight", "StickHit", "BackFlight", "Idle"}));
    // The pointer starts released (the activation's reset), then one press and one release.
    EXPECT_EQ(PointerOps(run), (std::vector<std::string>{"up", "down", "up"}));
    auto down = run.OfKind("pointer").at(1);
    EXPECT_NEAR(down["pos"][0].get<double>(), -5.0, 1e-3);
    EXPECT_NEAR(down["pos"][1].get<double>(), 3.95, 1e-3);
    ASSERT_EQ(lines.size(), 5u);
    // Stuck on the ceiling's underside, not somewhere along the way.
    EXPECT_NEAR(lines[2].hy, 3.95, 0.15);
    EXPECT_NEAR(lines[2].hx, -5.0, 0.15);
    // The release (2.5 s) sends it back, not anything earlier.
    EXPECT_NEAR(lines[3].t, 2.5, 0.02);
    // The rope reeled the character up towards the hook while the finger was down.
    EXPECT_GT(lines[3].py, lines[2].py + 1.0);
    // The hook's sounds follow its events: the throw, then the stick.
    std::vector<std::string> sounds;
    for (const auto& l : run.OfKind("sound")) sounds.push_back(l["name"]);
    EXPECT_EQ(sounds, (std::vector<std::string>{"HookFly", "HookSoft"}));
}

TEST(HookPlayground, HeldFingerOnABounceWallRefiresOnlyAfterTheBounceLock)
{
    // One physics step per frame, so the trace's frame times are the physics clock itself.
    GameRun run = Play("hook_bounce", "0.5 downw 1 1.2 -0.5\n", 3.0, {"--fixed-dt", "0.02"});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto lines = HookLines(run);
    auto states = States(lines);
    ASSERT_GE(states.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 6),
              (std::vector<std::string>{"Idle", "ForwardFlight", "BounceHit", "BackFlight", "Idle", "ForwardFlight"}));
    // The bounce wall has no body: the hook turns back where it met the wall's face (x 1.2).
    EXPECT_NEAR(lines[2].hx, 1.2, 0.15);
    // Every re-fire of the held finger waits out the 0.5 s lock after its bounce, even though
    // the hook is home sooner.
    int refires = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].state != "BounceHit") continue;
        for (size_t k = i + 1; k < lines.size(); ++k) {
            if (lines[k].state == "Idle") {
                EXPECT_LT(lines[k].t - lines[i].t, 0.5) << "home before the lock ends";
            }
            if (lines[k].state != "ForwardFlight") continue;
            EXPECT_GE(lines[k].t - lines[i].t, 0.5 - 1e-6) << "re-fired " << lines[k].t - lines[i].t << " s after a bounce";
            ++refires;
            break;
        }
    }
    EXPECT_GE(refires, 1);
    // The finger never lifted: one press only.
    EXPECT_EQ(PointerOps(run), (std::vector<std::string>{"up", "down"}));
}

TEST(HookPlayground, PressIntoEmptySpaceStopsTheHookAtItsReachAndReturnsIt)
{
    GameRun run = Play("hook_empty", "0.5 downw 1 -1 3\n1.5 up 1\n", 2.5);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto lines = HookLines(run);
    ASSERT_EQ(States(lines), (std::vector<std::string>{"Idle", "ForwardFlight", "BackFlight", "Idle"}));
    const HookLine& turn = lines[2];
    double dx = turn.hx - turn.px, dy = turn.hy - turn.py;
    EXPECT_NEAR(std::hypot(dx, dy), 11.6666, 1e-3);
    // Along the line towards the press.
    const HookLine& fire = lines[1];
    double ax = -1.0 - fire.px, ay = 3.0 - fire.py;
    double cross = (dx * ay - dy * ax) / std::hypot(ax, ay);
    EXPECT_NEAR(cross, 0.0, 0.02);
    EXPECT_GT(dx * ax + dy * ay, 0.0);
    // Turned back by its reach, before the finger lifted at 1.5 s.
    EXPECT_LT(turn.t, 1.5);
    EXPECT_EQ(PointerOps(run), (std::vector<std::string>{"up", "down", "up"}));
}

// Box2D reports a re-fired hook's contact beside its flight (0.13 units off, the solver having
// already slid it along the ceiling): the hook must stick where its own straight line meets the
// surface, for a fresh press and for a re-fire as it arrives home with the finger held.
TEST(HookPlayground, StickPointLiesOnTheHooksLineForAFreshPressAndARefire)
{
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"stick_fresh", "0.5 downw 1 -5 3.95\n2.5 up 1\n"},
        // The first flight reaches nothing and comes home; the finger, moved meanwhile, re-fires.
        {"stick_refire", "0.5 downw 1 0 3\n1.2 movew 1 -5 3.95\n2.5 up 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run = Play(c.name, c.script, 2.6);
        ASSERT_EQ(run.status, 0) << run.stderrText;
        auto lines = HookLines(run);
        const HookLine* fired = nullptr;
        const HookLine* stuck = nullptr;
        for (const HookLine& l : lines) {
            if (l.state == "ForwardFlight") fired = &l;
            if (l.state == "StickHit") {
                stuck = &l;
                break;
            }
        }
        ASSERT_TRUE(fired && stuck);
        // Distance of the stick point from the line through the character and the press point.
        double dx = -5.0 - fired->px, dy = 3.95 - fired->py;
        double length = std::hypot(dx, dy);
        double off = std::abs((stuck->hx - fired->px) * dy - (stuck->hy - fired->py) * dx) / length;
        EXPECT_LT(off, 0.01);
        EXPECT_NEAR(stuck->hy, 3.95, 0.02); // on the ceiling's underside
    }
}
