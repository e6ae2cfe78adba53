// The hook on the real character prefab, real Box2D and the authored hook machine: where it fires,
// which of several hits wins, and what a hit object that vanishes leaves behind.
#include "game/player/PlayerHook.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/input/LevelPointer.h"
#include "game/player/PlayerBody.h"

#include "engine/physics/PhysicsFixture.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hk {
namespace {

using nlohmann::json;

// Destroys its own object the moment anything hits it (before the hook's next update).
class DestroyWhenHit : public Component {
public:
    void OnCollisionEnter(const Collision2D&) override { World::Destroy(&gameObject()); }
    static void Reflect(Fields<DestroyWhenHit>&) {}
};
HK_REGISTER_COMPONENT(DestroyWhenHit);

// The character standing on a floor whose top is at y = 0, plus `extra` objects.
struct HookRig {
    test::PhysicsWorld t;
    test::TraceCapture trace;
    Scene* scene = nullptr;
    PlayerHook* hook = nullptr;

    explicit HookRig(json extra = json::array())
    {
        LevelPointer::IsPressed = false;
        LevelPointer::PressPosition = {};
        json objects = json::array({json::parse(test::Floor()), {{"prefab", "Character"}, {"position", {0, 0.42}}}});
        for (auto& o : extra) objects.push_back(o);
        scene = &t.Load(json{{"objects", objects}}.dump());
        t.Steps(10); // settle on the floor, machine in "Idle"
        hook = PlayerHook::instance;
    }
    ~HookRig()
    {
        LevelPointer::IsPressed = false;
        LevelPointer::PressPosition = {};
    }

    void Press(Vec2 world)
    {
        LevelPointer::IsPressed = true;
        LevelPointer::PressPosition = world;
        LevelPointer::PointerDown.Raise();
    }
    std::vector<std::string> States() const
    {
        std::vector<std::string> out;
        for (const auto& l : trace.OfKind("hook")) out.push_back(l["state"]);
        return out;
    }
    // Steps until the hook machine enters `state` (at most `limit` steps); false if it never does.
    bool StepUntil(const std::string& state, int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            if (PlayerHook::State() == state) return true;
            t.Steps(1);
        }
        return PlayerHook::State() == state;
    }
};

json Box(const std::string& name, Vec2 at, Vec2 size, json more = json::array(), const std::string& tag = "")
{
    json components = json::array({{{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}}});
    for (auto& c : more) components.push_back(c);
    json o{{"name", name}, {"position", {at.x, at.y}}, {"components", components}};
    if (!tag.empty()) o["tag"] = tag;
    return o;
}

TEST(PlayerHook, FiresTowardsThePressAndStraightUpFromOnTheCharacter)
{
    const struct {
        const char* what;
        Vec2 offset;    // press position minus the character's body position
        Vec2 expected;  // forward flight direction
    } cases[] = {
        {"exactly on the character", {0.0f, 0.0f}, {0.0f, 1.0f}},
        {"closer than the direction can tell", {3e-6f, -2e-6f}, {0.0f, 1.0f}},
        {"to the right", {5.0f, 0.0f}, {1.0f, 0.0f}},
        {"up and left", {-3.0f, 4.0f}, {-0.6f, 0.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HookRig r;
        ASSERT_NE(r.hook, nullptr);
        ASSERT_EQ(PlayerHook::State(), "Idle");
        Vec2 player = PlayerBody::Position();
        r.Press(player + c.offset);
        ASSERT_EQ(PlayerHook::State(), "ForwardFlight");
        EXPECT_NEAR(r.hook->forwardFlightDirection.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.hook->forwardFlightDirection.y, c.expected.y, 1e-5f);
        Vec2 v = PlayerHook::HookBody()->Velocity();
        EXPECT_NEAR(v.x, c.expected.x * PlayerHook::ForwardFlightVelocity, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y * PlayerHook::ForwardFlightVelocity, 1e-3f);
    }
}

TEST(PlayerHook, FlightAlongAnEmptyLineStopsAtExactlyTheReachThenReturns)
{
    HookRig r;
    Vec2 player = PlayerBody::Position();
    r.Press(player + Vec2{0.0f, 1.0f});
    ASSERT_TRUE(r.StepUntil("BackFlight", 60));
    Vec2 hook = PlayerHook::HookBody()->Position();
    EXPECT_NEAR(Distance(hook, PlayerBody::Position()), PlayerHook::MaxDistance, 1e-3f);
    EXPECT_NEAR(hook.x, player.x, 1e-3f);
    // The finger is still down: home, then straight off again from within "Idle".
    r.t.Steps(40);
    EXPECT_EQ(r.States(), (std::vector<std::string>{"Idle", "ForwardFlight", "BackFlight", "Idle", "ForwardFlight"}));
}

// Contacts are given to the hook by hand here: two surfaces met in the same flight are rare with
// a bullet body, and the rule must hold whatever the order of the reports.
TEST(PlayerHook, TheHitNearestToTheCharacterWinsAndATieKeepsTheEarlier)
{
    struct Hit {
        const char* object; // "Bounce" (tagged "Bounce") or "Plain"
        float distance;     // straight above the character
    };
    const struct {
        const char* what;
        std::vector<Hit> hits;
        const char* winner;
        std::vector<std::string> states; // after the entries up to "ForwardFlight"
    } cases[] = {
        {"far then near", {{"Plain", 6.0f}, {"Bounce", 3.0f}}, "Bounce", {"BounceHit", "BackFlight"}},
        {"near then far", {{"Bounce", 3.0f}, {"Plain", 6.0f}}, "Bounce", {"BounceHit", "BackFlight"}},
        {"near plain, far bounce", {{"Bounce", 6.0f}, {"Plain", 3.0f}}, "Plain", {"StickHit"}},
        {"equally near: the earlier stays", {{"Plain", 4.0f}, {"Bounce", 4.0f}}, "Plain", {"StickHit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both objects stand well off the flight line, so no real contact joins in.
        HookRig r(json::array({Box("Bounce", {-8, 3}, {1, 1}, json::array(), "Bounce"), Box("Plain", {8, 3}, {1, 1})}));
        Vec2 player = PlayerBody::Position();
        r.Press(player + Vec2{0.0f, 1.0f});
        r.t.Steps(1); // in flight, nothing hit yet
        ASSERT_EQ(PlayerHook::State(), "ForwardFlight");
        Vec2 winnerPoint{};
        for (const Hit& h : c.hits) {
            Collider2D* collider = r.scene->Find(h.object)->GetComponent<Collider2D>();
            ContactPoint2D point;
            point.point = player + Vec2{0.0f, h.distance};
            point.normal = {0.0f, -1.0f};
            Collision2D report;
            report.collider = collider;
            report.gameObject = &collider->gameObject();
            report.colliderHandle = collider->Handle();
            report.SetContacts(&point, 1);
            r.hook->OnCollisionEnter(report);
            if (std::string(h.object) == c.winner && winnerPoint.y == 0.0f) winnerPoint = point.point;
        }
        EXPECT_NEAR(r.hook->hitPoint.y, winnerPoint.y, 1e-4f);
        r.t.Steps(1); // the machine's next update decides
        auto states = r.States();
        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(states.begin() + 2, states.end()), c.states);
    }
}

TEST(PlayerHook, AHitObjectGoneBeforeTheNextUpdateBouncesWithoutImpulse)
{
    const struct {
        const char* what;
        const char* tag;
        bool destroyedWhenHit;
        std::vector<std::string> states; // from the press on
        bool pushed;
    } cases[] = {
        {"a crate that stays", "", false, {"ForwardFlight", "StickHit"}, false},
        {"a bouncy crate that stays", "Bounce", false, {"ForwardFlight", "BounceHit", "BackFlight"}, true},
        {"a crate destroyed by the hit", "", true, {"ForwardFlight", "BounceHit", "BackFlight"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json more = json::array({{{"type", "Rigidbody2D"}, {"gravityScale", 0}, {"mass", 1}}});
        if (c.destroyedWhenHit) more.push_back({{"type", "DestroyWhenHit"}});
        HookRig r(json::array({Box("Crate", {0, 5}, {1, 1}, more, c.tag)}));
        Rigidbody2D* crate = r.scene->Find("Crate")->GetComponent<Rigidbody2D>();

        // What the crate's body was doing at the bounce, read while it still exists.
        bool bounced = false;
        Rigidbody2D* bouncedOff = crate;
        Vec2 crateVelocity{};
        PlayerHook::BounceHitEvent.Subscribe(
            [&](Rigidbody2D* body) {
                bounced = true;
                bouncedOff = body;
                if (!c.destroyedWhenHit) crateVelocity = crate->Velocity();
            },
            &r);
        r.Press(PlayerBody::Position() + Vec2{0.0f, 1.0f});
        for (int i = 0; i < 40 && PlayerHook::State() == "ForwardFlight"; ++i) r.t.Steps(1);
        PlayerHook::BounceHitEvent.UnsubscribeOwner(&r);

        auto states = r.States();
        ASSERT_GE(states.size(), 1u);
        EXPECT_EQ(std::vector<std::string>(states.begin() + 1, states.end()), c.states);
        EXPECT_EQ(r.scene->Find("Crate") == nullptr, c.destroyedWhenHit);
        if (!bounced) continue;
        if (c.destroyedWhenHit) {
            EXPECT_EQ(bouncedOff, nullptr) << "a body that is gone is neither pushed nor reported";
        } else {
            EXPECT_EQ(bouncedOff, crate);
            EXPECT_EQ(c.pushed, crateVelocity.y > 1.0f) << "pushed away from the character with 10 N s on 1 kg";
        }
    }
}

TEST(PlayerHook, LiftingTheFingerInFlightSendsItBackWithoutSticking)
{
    HookRig r(json::array({Box("Ceiling", {0, 6}, {6, 0.5f})}));
    r.Press(PlayerBody::Position() + Vec2{0.0f, 5.0f});
    r.t.Steps(4); // well short of the ceiling
    LevelPointer::IsPressed = false;
    LevelPointer::PointerUp.Raise();
    EXPECT_EQ(PlayerHook::State(), "BackFlight");
    r.t.Steps(40);
    EXPECT_EQ(r.States(), (std::vector<std::string>{"Idle", "ForwardFlight", "BackFlight", "Idle"}));
    EXPECT_FALSE(r.hook->hitCollision.has_value());
}

TEST(PlayerHook, AReturningHookThatOvershootsTheCharacterStillEndsTheReturn)
{
    HookRig r;
    Vec2 player = PlayerBody::Position();
    r.Press(player + Vec2{1.0f, 0.0f});
    LevelPointer::IsPressed = false;
    LevelPointer::PointerUp.Raise();
    ASSERT_EQ(PlayerHook::State(), "BackFlight");
    Rigidbody2D* hook = PlayerHook::HookBody();
    hook->SetPosition(player + Vec2{3.0f, 0.0f});
    r.hook->BackFlightUpdate(); // heading left, towards the character
    EXPECT_EQ(PlayerHook::State(), "BackFlight");
    hook->SetPosition(player + Vec2{-3.0f, 0.0f}); // one update later it is past, still far off
    r.hook->BackFlightUpdate();
    EXPECT_EQ(PlayerHook::State(), "Idle");
}

TEST(PlayerHook, TheBounceLockDoesNotRunDownWhileScaledTimeIsPaused)
{
    HookRig r(json::array({Box("Spring", {0, 4}, {4, 0.5f}, json::array(), "Bounce")}));
    r.Press(PlayerBody::Position() + Vec2{0.0f, 3.0f});
    ASSERT_TRUE(r.StepUntil("Idle", 60)) << "bounced and came home";
    float lock = r.hook->bounceTimer;
    ASSERT_GT(lock, 0.0f);
    Time::timeScale = 0.0f;
    r.t.Step(120, 1.0 / 60.0); // two seconds of paused play, finger still down
    Time::timeScale = 1.0f;
    EXPECT_EQ(r.hook->bounceTimer, lock);
    EXPECT_EQ(PlayerHook::State(), "Idle");
    r.t.Steps(static_cast<int>(lock / Time::FixedDeltaTime) + 2);
    EXPECT_EQ(PlayerHook::State(), "ForwardFlight") << "fires again once the lock has run out in play";
}

} // namespace
} // namespace hk
