#include "game/player/PlayerEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Easing.h"
#include "game/flow/GameManager.h"
#include "game/objects/Candy.h"
#include "game/player/PlayerHook.h"
#include "game/settings/Accessibility.h"

#include <algorithm>
#include <cmath>

namespace hk {

namespace {


float Progress(float t, float start, float length) { return std::clamp((t - start) / length, 0.0f, 1.0f); }

Vec2 Mix(Vec2 a, Vec2 b, float k) { return a + (b - a) * k; }

void SetOpacity(GameObject& o, float opacity)
{
    std::vector<SpriteRenderer*> sprites;
    o.GetComponentsInChildren(sprites, true);
    for (SpriteRenderer* s : sprites) s->opacity = opacity;
}

} // namespace

void WinCelebration::Reflect(Fields<WinCelebration>& f)
{
    f.Field("playerBody", &WinCelebration::playerBody);
    f.Field("mouth", &WinCelebration::mouth);
    f.Field("sparkles", &WinCelebration::sparkles);
}

void WinCelebration::Awake()
{
    if (mouth) mouthScale = mouth->transform.localScale;
    if (!sparkles) return;
    for (Transform* child : sparkles->transform.Children()) {
        sparks.push_back(&child->gameObject);
        child->gameObject.SetActive(false);
    }
}

void WinCelebration::OnEnable() { GameManager::EventSent.Subscribe(this, &WinCelebration::OnFlowEvent); }
void WinCelebration::OnDisable() { GameManager::EventSent.UnsubscribeOwner(this); }

void WinCelebration::OnFlowEvent(const std::string& name)
{
    // Every new touch of the candy sends the event again; the celebration plays once.
    if (name == "LevelPassed" && !playing) Play();
}

void WinCelebration::Play()
{
    playing = true;
    elapsed = 0.0f;
    Vec2 player = playerBody ? playerBody->Position() : transform().Position();
    burstCentre = player;
    // The Halloween candies shrink away by themselves; a single candy flies into the mouth.
    if (Candy* candy = Candy::Instance()) {
        candyPicture = candy->gameObject().FindChild("Picture");
        if (candyPicture) {
            candyFrom = candyPicture->transform.Position();
            candyScale = candyPicture->transform.localScale;
        }
    }
}

void WinCelebration::Update()
{
    if (!playing) return;
    // Reduced motion: the candy is simply eaten, no flight, gulp or sparkles.
    if (Accessibility::ReducedMotion()) {
        if (candyPicture) candyPicture->SetActive(false);
        candyPicture = nullptr;
        return;
    }
    elapsed += Time::unscaledDeltaTime;
    UpdateCandy(elapsed);
    UpdateMouth(elapsed);
    UpdateBurst(elapsed);
}

void WinCelebration::UpdateCandy(float t)
{
    if (!candyPicture) return;
    float k = Evaluate(Ease::InQuad, Progress(t, 0.0f, CandyFlightSeconds));
    Vec2 mouthAt = mouth ? mouth->transform.Position() : playerBody ? playerBody->Position() : burstCentre;
    candyPicture->transform.SetPosition(Mix(candyFrom, mouthAt, k));
    candyPicture->transform.localScale = candyScale * (1.0f - k);
    if (k >= 1.0f) {
        candyPicture->SetActive(false);
        candyPicture = nullptr;
    }
}

void WinCelebration::UpdateMouth(float t)
{
    if (!mouth) return;
    // Opens as the candy comes, gulps when it arrives, then a wide smile.
    float open = Evaluate(Ease::OutQuad, Progress(t, 0.0f, CandyFlightSeconds * 0.6f));
    float gulp = Evaluate(Ease::OutBack, Progress(t, CandyFlightSeconds, 0.2f));
    Vec2 opened{mouthScale.x * 1.3f, mouthScale.y * MouthOpen};
    Vec2 smile{mouthScale.x * 1.7f, mouthScale.y * 1.2f};
    mouth->transform.localScale = gulp > 0.0f ? Mix(opened, smile, gulp) : Mix(mouthScale, opened, open);
}

void WinCelebration::UpdateBurst(float t)
{
    float s = Progress(t, CandyFlightSeconds, BurstSeconds);
    if (s <= 0.0f) return;
    float reach = Evaluate(Ease::OutCubic, s) * BurstRadius;
    int n = static_cast<int>(sparks.size());
    for (int i = 0; i < n; ++i) {
        if (!sparks[static_cast<size_t>(i)]) continue;
        GameObject& spark = *sparks[static_cast<size_t>(i)];
        if (s >= 1.0f) {
            spark.SetActive(false);
            continue;
        }
        if (!spark.activeSelf()) spark.SetActive(true);
        // Evenly round, every other one a little shorter, so the burst reads as a ring of stars.
        float angle = 2.0f * Pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        float r = reach * (i % 2 == 0 ? 1.0f : 0.7f);
        spark.transform.SetPosition(burstCentre + Vec2{std::cos(angle), std::sin(angle)} * r);
        spark.transform.localRotation = 360.0f * s * (i % 2 == 0 ? 1.0f : -1.0f);
        float size = 0.6f + 0.6f * std::sin(Pi * std::min(1.0f, s * 1.5f));
        spark.transform.localScale = {size, size};
        SetOpacity(spark, 1.0f - s * s);
    }
}

void BounceSpark::Reflect(Fields<BounceSpark>& f) { f.Field("spark", &BounceSpark::spark); }

void BounceSpark::Awake()
{
    if (spark) spark->SetActive(false);
}

void BounceSpark::OnEnable() { PlayerHook::BounceHitEvent.Subscribe(this, &BounceSpark::OnBounceHit); }
void BounceSpark::OnDisable() { PlayerHook::BounceHitEvent.UnsubscribeOwner(this); }

void BounceSpark::OnBounceHit(Rigidbody2D*)
{
    Rigidbody2D* hook = PlayerHook::HookBody();
    if (!spark || !hook) return;
    // The hook stands on its hit point as the bounce is raised.
    spark->transform.SetPosition(hook->Position());
    spark->SetActive(true);
    left = SparkSeconds;
}

void BounceSpark::Update()
{
    if (!spark || left <= 0.0f) return;
    left -= Time::deltaTime;
    float s = 1.0f - std::max(0.0f, left) / SparkSeconds;
    float size = 0.4f + 0.9f * Evaluate(Ease::OutQuad, s);
    spark->transform.localScale = {size, size};
    spark->transform.localRotation = 90.0f * s;
    SetOpacity(*spark, 1.0f - s);
    if (left <= 0.0f) spark->SetActive(false);
}

HK_REGISTER_COMPONENT(WinCelebration);
HK_REGISTER_COMPONENT(BounceSpark);

} // namespace hk
