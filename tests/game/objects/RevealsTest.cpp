// The coffin and the mirage on real Box2D and tweens: whatever enters the trigger first frees the
// man in black, fades the lid and removes it after a second; the mirage fades out while the oasis
// and the candy fade in at the candy's new place. Both act once.
#include "game/objects/Reveals.h"

#include "engine/render/SpriteRenderer.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;
using Strings = std::vector<std::string>;

json Sprite(const std::string& name, Vec2 at, bool active = true)
{
    json o = test::Object(name, at, {{{"type", "SpriteRenderer"}, {"shape", "box"}}}, "Decoration");
    o["active"] = active;
    return o;
}

// Drops a weightless ball through the area at (0, 0), twice.
void PassTwice(ObjectsWorld& w, float seconds)
{
    for (int i = 0; i < 2; ++i) {
        Rigidbody2D* ball = w.BodyOf("Visitor");
        ball->SetPosition({0.0f, 2.0f});
        ball->SetVelocity({0.0f, -10.0f});
        w.Run(seconds / 2);
    }
}

TEST(CoffinShock, TheFirstVisitorFreesTheManInBlackAndTheLidFadesAndGoesAfterASecond)
{
    ObjectsWorld w;
    w.Build({test::Area("Coffin", {0, 0}, {2, 1}, {{"type", "CoffinShock"}, {"manInBlack", "ManInBlack"}, {"sprite", "Lid"}}),
             test::Ball("ManInBlack", {5, 3}, json::array(), "", 1.0f), Sprite("Lid", {0, 0}), test::Ball("Visitor", {0, 20})});
    Rigidbody2D* man = w.BodyOf("ManInBlack");
    man->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    w.Run(0.5);
    EXPECT_NEAR(man->Position().y, 3.0f, 1e-4) << "held by his constraints";
    Rigidbody2D* ball = w.BodyOf("Visitor");
    ball->SetPosition({0.0f, 2.0f});
    ball->SetVelocity({0.0f, -10.0f});
    w.Run(0.3);
    EXPECT_TRUE(w.Get<CoffinShock>("Coffin")->Done());
    EXPECT_EQ(man->Constraints(), RigidbodyConstraints2D::None);
    EXPECT_LT(man->Position().y, 2.9f);
    auto* lid = w.Get<SpriteRenderer>("Lid");
    EXPECT_GT(lid->opacity, 0.0f);
    EXPECT_LT(lid->opacity, 1.0f);
    w.Run(0.55);
    ASSERT_NE(w.Find("Lid"), nullptr) << "gone only after a second";
    w.Run(0.35);
    EXPECT_EQ(w.Find("Lid"), nullptr);
    PassTwice(w, 0.6);
    EXPECT_EQ(w.Sounds(), Strings{"ButtonCancel"});
}

TEST(Mirage, FadesOutWhileTheOasisAndTheCandyFadeInWhereTheCandyBelongs)
{
    ObjectsWorld w;
    w.Build({test::Object("Mirage", {0, 0},
                          {{{"type", "BoxCollider2D"}, {"size", {2, 1}}, {"isTrigger", true}},
                           {{"type", "SpriteRenderer"}, {"shape", "box"}},
                           {{"type", "Mirage"}, {"animationTime", 1.0}, {"oasisSprite", "Oasis"}, {"candySprite", "CandyImage"},
                            {"candyPosition", {4, -2}}}}),
             Sprite("Oasis", {3, -3}, false), Sprite("CandyImage", {0, 0.2f}), test::Ball("Visitor", {0, 20})});
    auto* mirage = w.Get<SpriteRenderer>("Mirage");
    auto* oasis = w.Get<SpriteRenderer>("Oasis");
    auto* candy = w.Get<SpriteRenderer>("CandyImage");
    PassTwice(w, 0.5);
    ASSERT_TRUE(w.Get<Mirage>("Mirage")->Done());
    EXPECT_TRUE(w.Find("Oasis")->activeSelf());
    EXPECT_EQ(w.Find("CandyImage")->transform.Position(), (Vec2{4, -2}));
    // Half way through (the entry came in the first few frames of the first pass).
    EXPECT_GT(oasis->color.a, 0.2f);
    EXPECT_LT(oasis->color.a, 0.9f);
    EXPECT_NEAR(candy->color.a, oasis->color.a, 1e-4);
    EXPECT_NEAR(mirage->color.a, 1.0f - oasis->color.a, 1e-4);
    w.Run(0.7);
    EXPECT_EQ(mirage->color, Mirage::TransparentWhite);
    EXPECT_EQ(oasis->color, Mirage::OpaqueWhite);
    EXPECT_EQ(candy->color, Mirage::OpaqueWhite);
    EXPECT_EQ(w.Sounds(), Strings{"LevelsSlide"});
}

} // namespace
} // namespace hk
