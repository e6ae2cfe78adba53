// Physics benchmarks.
//
// Pile: 200 dynamic circles piled in a bin on a floor, 50 of them paired by distance joints, kept
// awake. The engine's world (components, Transforms, contact reports delivered to a listener on
// every circle) against bare Box2D stepping the same scene in the same run. Target: the engine
// within 10% of bare Box2D. Also counts heap allocations per step once the pile has settled:
// the target is none.
//
// Level: the Sandbox (31 dynamic bodies, 21 joints), and the Sandbox filled up to 60 dynamic
// bodies with more balls and boxes, each stepped through its first 10 seconds from load, the way
// a level plays. Target: at least 500 times faster than real time, i.e. 25,000 steps of 0.02 s a
// second on one core. The extra bodies stand on shelves, as a level places its objects, or are
// dropped in one heap on the motorised lift and the seesaw, which keeps all 60 awake and
// touching: the worst case, where Box2D's own step is most of the time.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

#include "bench/CountAllocations.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

using hk::bench::allocations;

namespace {

constexpr float Step = 0.02f;
constexpr int VelocityIterations = hk::PhysicsSystem::VelocityIterations;
constexpr int PositionIterations = hk::PhysicsSystem::PositionIterations;

// [The pile, described once and built twice]

constexpr int Circles = 200;
constexpr int Joints = 50;
constexpr int Columns = 16;
constexpr float Radius = 0.25f;
constexpr float Spacing = 0.55f;
constexpr float Friction = 0.4f;
constexpr float AngularDrag = 0.05f;
constexpr int SettleSteps = 300; // 6 s: the pile has come to rest

struct Block {
    float x, y, halfWidth, halfHeight;
};
constexpr Block Statics[] = {{0.0f, -0.5f, 10.0f, 0.5f}, {-5.0f, 5.0f, 0.5f, 5.5f}, {5.0f, 5.0f, 0.5f, 5.5f}};

hk::Vec2 CirclePosition(int i)
{
    int row = i / Columns, column = i % Columns;
    float shift = (row % 2) ? 0.12f : -0.12f; // rows offset so the pile does not stand in columns
    return {-4.125f + static_cast<float>(column) * Spacing + shift, 0.3f + static_cast<float>(row) * Spacing};
}

// Joint k pairs circle 4k with its right-hand neighbour.
int JointFirst(int k) { return 4 * k; }

nlohmann::json PileScene()
{
    nlohmann::json objects = nlohmann::json::array();
    for (const Block& b : Statics) {
        objects.push_back({{"name", "Static"}, {"position", {b.x, b.y}},
                           {"components", {{{"type", "BoxCollider2D"}, {"size", {2 * b.halfWidth, 2 * b.halfHeight}},
                                            {"material", {{"friction", Friction}}}}}}});
    }
    for (int i = 0; i < Circles; ++i) {
        hk::Vec2 p = CirclePosition(i);
        nlohmann::json components = {
            {{"type", "Rigidbody2D"}, {"mass", 1.0f}, {"angularDrag", AngularDrag}, {"allowSleep", false}},
            {{"type", "CircleCollider2D"}, {"radius", Radius}, {"material", {{"friction", Friction}}}}};
        objects.push_back({{"name", "C" + std::to_string(i)}, {"position", {p.x, p.y}}, {"components", components}});
    }
    for (int k = 0; k < Joints; ++k) {
        int a = JointFirst(k);
        objects[std::size(Statics) + static_cast<size_t>(a)]["components"].push_back(
            {{"type", "DistanceJoint2D"}, {"connectedBody", "/C" + std::to_string(a + 1)},
             {"autoConfigureConnectedAnchor", false}, {"connectedAnchor", {0.0f, 0.0f}}});
    }
    return {{"objects", objects}};
}

// Hears every contact report, as a level object would.
class ContactCounter : public hk::Component {
public:
    long heard = 0;
    void OnCollisionEnter(const hk::Collision2D& c) override { heard += c.ContactCount(); }
    void OnCollisionStay(const hk::Collision2D& c) override { heard += c.ContactCount(); }
    void OnCollisionExit(const hk::Collision2D&) override { ++heard; }
};

struct EnginePile {
    hk::test::TestWorld t;
    hk::PhysicsSystem physics;
    hk::Scene* scene = nullptr;

    // With `listeners`, every circle also has a component that reads each report it gets.
    explicit EnginePile(bool listeners)
    {
        t.world.AddSystem(&physics);
        t.scenes["Pile"] = PileScene();
        scene = t.world.LoadSceneNow("Pile");
        if (!listeners) return;
        for (int i = 0; i < Circles; ++i) scene->Find("C" + std::to_string(i))->AddComponent<ContactCounter>();
    }
    ~EnginePile()
    {
        t.world.Clear();
        t.world.RemoveSystem(&physics);
    }
    // Frames of exactly one fixed step.
    void StepOnce() { t.world.Frame(Step); }
};

struct BarePile {
    b2World world{b2Vec2(0.0f, -10.0f)};

    BarePile()
    {
        for (const Block& b : Statics) {
            b2BodyDef bd;
            bd.position.Set(b.x, b.y);
            b2PolygonShape box;
            box.SetAsBox(b.halfWidth, b.halfHeight);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = Friction;
            world.CreateBody(&bd)->CreateFixture(&fd);
        }
        std::vector<b2Body*> bodies;
        for (int i = 0; i < Circles; ++i) {
            hk::Vec2 p = CirclePosition(i);
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(p.x, p.y);
            bd.angularDamping = AngularDrag;
            bd.allowSleep = false;
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = Radius;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.friction = Friction;
            fd.density = 1.0f / (std::numbers::pi_v<float> * Radius * Radius);
            body->CreateFixture(&fd);
            bodies.push_back(body);
        }
        for (int k = 0; k < Joints; ++k) {
            b2Body* a = bodies[static_cast<size_t>(JointFirst(k))];
            b2Body* b = bodies[static_cast<size_t>(JointFirst(k) + 1)];
            b2DistanceJointDef jd;
            jd.Initialize(b, a, b->GetPosition(), a->GetPosition());
            world.CreateJoint(&jd);
        }
    }
    void StepOnce() { world.Step(Step, VelocityIterations, PositionIterations); }
};

void BM_PileEngine(benchmark::State& state)
{
    EnginePile pile(state.range(0) != 0);
    for (int i = 0; i < SettleSteps; ++i) pile.StepOnce();
    long before = allocations.load();
    long steps = 0;
    for (auto _ : state) {
        pile.StepOnce();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations.load() - before) / static_cast<double>(steps);
    state.counters["contact_pairs"] = pile.physics.ContactPairCount();
    state.counters["contacts"] = pile.physics.B2World().GetContactCount();
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_PileBareBox2D(benchmark::State& state)
{
    BarePile pile;
    for (int i = 0; i < SettleSteps; ++i) pile.StepOnce();
    long steps = 0;
    for (auto _ : state) {
        pile.StepOnce();
        ++steps;
    }
    state.counters["contacts"] = pile.world.GetContactCount();
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// Both piles side by side, in alternating blocks of steps, so clock changes and cache effects hit
// both alike: the engine's time over bare Box2D's.
void BM_PileEngineOverBare(benchmark::State& state)
{
    constexpr int Block = 50;
    EnginePile engine(state.range(0) != 0);
    BarePile bare;
    for (int i = 0; i < SettleSteps; ++i) {
        engine.StepOnce();
        bare.StepOnce();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, bareTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < Block; ++i) engine.StepOnce();
        auto t1 = Clock::now();
        for (int i = 0; i < Block; ++i) bare.StepOnce();
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        bareTime += t2 - t1;
    }
    state.counters["engine_over_bare"] = std::chrono::duration<double>(engineTime).count() / std::chrono::duration<double>(bareTime).count();
}

// [A level]

constexpr int LevelSteps = 500; // 10 s

enum class Extras { Shelves, Heap };

struct Level {
    hk::test::TestWorld t;
    hk::PhysicsSystem physics;

    // Fills the Sandbox up to `wantedBodies` dynamic bodies (0: leaves it as it is).
    Level(int wantedBodies, Extras layout)
    {
        t.world.AddSystem(&physics);
        hk::Scene* sandbox = t.world.LoadSceneNow("Sandbox");
        int bodies = 0;
        for (hk::GameObject* root : sandbox->Roots()) {
            std::vector<hk::Rigidbody2D*> found;
            root->GetComponentsInChildren(found);
            bodies += static_cast<int>(found.size());
        }
        nlohmann::json objects = nlohmann::json::array();
        constexpr int PerShelf = 7;
        const int extras = std::max(wantedBodies - bodies, 0);
        for (int shelf = 0; layout == Extras::Shelves && shelf * PerShelf < extras; ++shelf) {
            objects.push_back({{"name", "Shelf" + std::to_string(shelf)}, {"position", {-5.6f, -0.5f + 1.6f * static_cast<float>(shelf)}},
                               {"components", {{{"type", "BoxCollider2D"}, {"size", {8.0f, 0.2f}}}}}});
        }
        for (int i = 0; i < extras; ++i) {
            float x, y;
            if (layout == Extras::Shelves) {
                x = -9.0f + static_cast<float>(i % PerShelf) * 1.1f;
                y = 0.2f + 1.6f * static_cast<float>(i / PerShelf);
            } else {
                x = -3.0f + static_cast<float>(i % 7) * 1.1f;
                y = 1.0f + static_cast<float>(i / 7) * 1.3f;
            }
            objects.push_back({{"prefab", i % 2 ? "Box" : "Ball"}, {"name", "Extra" + std::to_string(i)}, {"position", {x, y}}});
        }
        t.scenes["Extra"] = {{"objects", objects}};
        t.world.LoadSceneNow("Extra");
        for (hk::GameObject* root : t.world.GetSceneAt(0)->Roots()) {
            if (root->GetComponent<hk::Rigidbody2D>()) root->AddComponent<ContactCounter>();
        }
    }
    ~Level()
    {
        t.world.Clear();
        t.world.RemoveSystem(&physics);
    }
};

void BM_LevelFirst10Seconds(benchmark::State& state)
{
    long steps = 0;
    int bodies = 0, awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Level level(static_cast<int>(state.range(0)), static_cast<Extras>(state.range(1)));
            bodies = level.physics.BodyCount();
            state.ResumeTiming();
            for (int i = 0; i < LevelSteps; ++i) level.t.world.Frame(Step);
            state.PauseTiming();
            awake = 0;
            for (const b2Body* b = level.physics.B2World().GetBodyList(); b; b = b->GetNext()) {
                if (b->GetType() != b2_staticBody && b->IsAwake()) ++awake;
            }
        }
        steps += LevelSteps;
        state.ResumeTiming();
    }
    state.counters["bodies"] = bodies;
    state.counters["awake_at_end"] = awake; // sleeping bodies cost next to nothing
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(steps) * Step, benchmark::Counter::kIsRate);
}

} // namespace

// Argument: 1 with a listener on every circle, 0 without (reports still made and delivered).
BENCHMARK(BM_PileEngine)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PileBareBox2D)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PileEngineOverBare)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);
// Arguments: dynamic bodies wanted (0: the Sandbox as it is), then 0 for shelves or 1 for a heap.
BENCHMARK(BM_LevelFirst10Seconds)->Args({0, 0})->Args({60, 0})->Args({60, 1})->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
