// A test world with the real physics system in its frame, scenes from inline JSON, and a component
// that writes down every contact, trigger and joint-break call it hears.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hk::test {

// Frames of exactly one physics step each.
constexpr double StepFrame = 0.02;

struct PhysicsWorld : TestWorld {
    PhysicsSystem physics;

    PhysicsWorld() { world.AddSystem(&physics); }
    explicit PhysicsWorld(const PhysicsSettings& settings) : physics(settings) { world.AddSystem(&physics); }
    ~PhysicsWorld()
    {
        world.Clear();
        world.RemoveSystem(&physics);
    }

    Scene& Load(const std::string& json)
    {
        scenes["S"] = nlohmann::json::parse(json);
        std::string error;
        Scene* s = world.LoadSceneNow("S", &error);
        if (!s) throw std::runtime_error(error);
        return *s;
    }
    void Steps(int n) { Step(n, StepFrame); }
};

// One heard call.
struct ContactEvent {
    std::string kind;    // "enter", "stay", "exit", "triggerEnter", "triggerExit", "jointBreak"
    int64_t step = 0;    // physics steps done when it was heard
    std::string other;   // the other object's name ("" when none)
    Collision2D collision;                 // for contact calls; contacts copied below
    std::vector<ContactPoint2D> points;
    Collider2D* receiverCollider = nullptr;
};

class ContactLog : public Component {
public:
    std::vector<ContactEvent> events;
    bool disableContacts = false;   // switch every contact off from OnCollisionEnter / Stay
    bool destroyObjectOnEnter = false;
    bool disableColliderOnStay = false;

    int Count(const std::string& kind) const
    {
        int n = 0;
        for (const auto& e : events) n += e.kind == kind;
        return n;
    }
    const ContactEvent* Last(const std::string& kind) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->kind == kind) return &*it;
        }
        return nullptr;
    }

    void OnCollisionEnter(const Collision2D& c) override
    {
        Record("enter", c);
        if (disableContacts) c.enabled = false;
        if (destroyObjectOnEnter) World::Destroy(&gameObject());
    }
    void OnCollisionStay(const Collision2D& c) override
    {
        Record("stay", c);
        if (disableContacts) c.enabled = false;
        if (disableColliderOnStay && c.otherCollider) c.otherCollider->SetEnabled(false);
    }
    void OnCollisionExit(const Collision2D& c) override { Record("exit", c); }
    void OnTriggerEnter(Collider2D& other) override { events.push_back({"triggerEnter", StepNow(), other.gameObject().name, {}, {}, nullptr}); }
    void OnTriggerExit(Collider2D& other) override { events.push_back({"triggerExit", StepNow(), other.gameObject().name, {}, {}, nullptr}); }
    void OnJointBreak(Joint2D&) override { events.push_back({"jointBreak", StepNow(), "", {}, {}, nullptr}); }

private:
    static int64_t StepNow() { return PhysicsSystem::Current() ? PhysicsSystem::Current()->StepCount() : -1; }
    void Record(const char* kind, const Collision2D& c)
    {
        ContactEvent e{kind, StepNow(), c.gameObject ? c.gameObject->name : "", c, {}, c.otherCollider};
        e.points.resize(static_cast<size_t>(c.ContactCount()));
        c.GetContacts(e.points);
        events.push_back(std::move(e));
    }
};

// Scene text helpers: a static floor whose top is at y = 0, and a dynamic box of side 1.
inline std::string Floor(const std::string& extra = "")
{
    return R"({"name": "Floor", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [40, 1]})" + extra + "]}";
}

} // namespace hk::test
