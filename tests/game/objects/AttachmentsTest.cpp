// Attachments on real Box2D: a follower copies its target's position only, and the rope of a
// distance joint runs from the joint's anchor to the connected one, falls back to the raw connected
// anchor when the connected body is gone, and nothing moves without a joint.
#include "game/objects/Attachments.h"

#include "engine/core/World.h"
#include "engine/physics/Joint2D.h"

#include "ObjectsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

void ExpectAt(const GameObject* o, Vec2 at)
{
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->transform.Position().x, at.x, 1e-4) << o->name;
    EXPECT_NEAR(o->transform.Position().y, at.y, 1e-4) << o->name;
}

TEST(FollowTransform, CopiesTheTargetsPositionButNotItsTurnOrScaleAndStaysWhenItIsGone)
{
    ObjectsWorld w;
    json face = test::Object("Face", {5, 5}, {{{"type", "FollowTransform"}, {"target", "Ball"}}});
    face["rotation"] = 10;
    face["scale"] = 2;
    w.Build({test::Ball("Ball", {0, 0}), face});
    Rigidbody2D* ball = w.BodyOf("Ball");
    ball->SetVelocity({2, 1});
    ball->SetAngularVelocity(300);
    w.Steps(10);
    GameObject* follower = w.Find("Face");
    ExpectAt(follower, ball->Position());
    EXPECT_EQ(follower->transform.localRotation, 10.0f);
    EXPECT_EQ(follower->transform.localScale, (Vec2{2, 2}));

    const Vec2 last = follower->transform.Position();
    World::Destroy(w.Find("Ball"));
    w.Steps(3);
    ExpectAt(follower, last);
}

// A weightless weight at (2, 2) on a joint to an anchor at (0, 5), and the three drawn parts away
// from everything. Anchors: the weight's top (0, 0.25); 0.5 right of the anchor's centre.
json RopeScene(const json& joint)
{
    json drawer{{"type", "DrawDistance"}, {"ropeSprite", "Rope"}, {"anchorMarker", "EndA"}, {"connectedAnchorMarker", "EndB"}};
    drawer["distanceJoint"] = joint;
    return {test::Object("Anchor", {0, 5}, {{{"type", "Rigidbody2D"}, {"bodyType", "Static"}}, {{"type", "BoxCollider2D"}, {"size", {1, 0.2}}}}),
            test::Ball("Weight", {2, 2},
                       {{{"type", "DistanceJoint2D"}, {"connectedBody", "Anchor"}, {"autoConfigureConnectedAnchor", false},
                         {"connectedAnchor", {0.5, 0}}, {"anchor", {0, 0.25}}}}),
            test::Object("Drawer", {0, 0}, {drawer}),
            // The rope as a bare group (no component of its own), the markers with a sprite.
            {{"name", "Rope"}, {"position", {-8, -8}}},
            test::Object("EndA", {-8, -8}, {{{"type", "SpriteRenderer"}}}),
            test::Object("EndB", {-8, -8}, {{{"type", "SpriteRenderer"}}})};
}

void ExpectRope(const ObjectsWorld& w, Vec2 a, Vec2 b)
{
    const Transform& rope = w.Find("Rope")->transform;
    ExpectAt(w.Find("Rope"), a);
    const Vec2 along = b - a;
    EXPECT_NEAR(rope.Up().x, along.Normalized().x, 1e-4);
    EXPECT_NEAR(rope.Up().y, along.Normalized().y, 1e-4);
    EXPECT_EQ(rope.localScale.x, 1.0f);
    EXPECT_NEAR(rope.localScale.y, along.Length() * 6.095238f, 1e-4);
    ExpectAt(w.Find("EndA"), a);
    ExpectAt(w.Find("EndB"), b);
}

TEST(DrawDistance, StretchesTheRopeFromTheJointsAnchorToTheConnectedOne)
{
    ObjectsWorld w;
    w.Build(RopeScene("Weight"));
    w.Steps(1);
    ExpectRope(w, {2, 2.25f}, {0.5f, 5});

    Rigidbody2D* weight = w.BodyOf("Weight");
    weight->SetVelocity({-3, 0});
    weight->SetAngularVelocity(90);
    w.Steps(10);
    ExpectRope(w, w.Find("Weight")->transform.TransformPoint({0, 0.25f}), {0.5f, 5});
}

TEST(DrawDistance, JumpsToTheRawConnectedAnchorOnceTheConnectedBodyIsDestroyed)
{
    ObjectsWorld w;
    w.Build(RopeScene("Weight"));
    w.Steps(1);
    World::Destroy(w.Find("Anchor"));
    w.Steps(1);
    ExpectRope(w, {2, 2.25f}, {0.5f, 0});
}

TEST(DrawDistance, WithoutAJointOrAfterItBrokeMovesNothing)
{
    ObjectsWorld w;
    w.Build(RopeScene(nullptr));
    w.Steps(5);
    for (const char* part : {"Rope", "EndA", "EndB"}) ExpectAt(w.Find(part), {-8, -8});
    EXPECT_EQ(w.Find("Rope")->transform.localScale, (Vec2{1, 1}));

    ObjectsWorld broken;
    broken.Build(RopeScene("Weight"));
    broken.Steps(1);
    World::Destroy(broken.Get<DistanceJoint2D>("Weight"));
    broken.Steps(1);
    broken.BodyOf("Weight")->SetPosition({-3, 0});
    broken.Steps(3);
    ExpectAt(broken.Find("EndA"), {2, 2.25f});
}

} // namespace
} // namespace hk
