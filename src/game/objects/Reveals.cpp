// The coffin with the man in black and the mirage over the oasis.
#include "game/objects/Reveals.h"

#include "engine/core/World.h"
#include "engine/data/FieldChecks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"

namespace hk {

// --- CoffinShock ---------------------------------------------------------------------------------

void CoffinShock::Reflect(Fields<CoffinShock>& f)
{
    f.Field("manInBlack", &CoffinShock::manInBlack);
    f.Field("sprite", &CoffinShock::sprite);
}

void CoffinShock::OnTriggerEnter(Collider2D&)
{
    // The entering collider is not looked at, so whatever comes in first sets this off.
    if (done || !IsActiveAndEnabled()) return;
    done = true;
    // Clearing the constraints lets the body move and turn on any axis that was frozen until now.
    if (manInBlack) manInBlack->SetConstraints(RigidbodyConstraints2D::None);
    AudioManager::Play("ButtonCancel");
    // The man is already released and the sound played by this point, so a coffin without a lid
    // sprite only skips the fade.
    if (!sprite) return;
    // The tween belongs to the lid's sprite: if the lid goes first, so does its end.
    GameObject* lid = &sprite->gameObject();
    Tweens::Opacity(*sprite, 0.0f, LidFadeSeconds).OnComplete([lid] { World::Destroy(lid); });
}

// --- Mirage --------------------------------------------------------------------------------------

void Mirage::Reflect(Fields<Mirage>& f)
{
    f.Field("animationTime", &Mirage::animationTime, Check::NonNegative);
    f.Field("oasisSprite", &Mirage::oasisSprite);
    f.Field("candySprite", &Mirage::candySprite);
    f.Field("candyPosition", &Mirage::candyPosition, Check::FiniteVec2);
}

void Mirage::Awake() { ownSprite = GetComponent<SpriteRenderer>(); }

void Mirage::OnTriggerEnter(Collider2D&)
{
    if (done || !IsActiveAndEnabled()) return;
    done = true;
    if (ownSprite) Tweens::Tint(*ownSprite, TransparentWhite, animationTime);
    SpriteRenderer* oasis = oasisSprite;
    SpriteRenderer* candy = candySprite;
    // Both sprites turn transparent before the oasis is activated and the candy moved, so neither
    // the sudden appearance nor the jump to `candyPosition` is seen. The fade-in below then starts
    // from nothing.
    for (SpriteRenderer* s : {oasis, candy}) {
        if (s) s->color = TransparentWhite;
    }
    if (oasis) oasis->gameObject().SetActive(true);
    if (candy) candy->transform().SetPosition(candyPosition);
    // These fades last as long as the one on the object's own sprite, so the one picture goes
    // while the others come. Either sprite may be missing without holding up the other.
    for (SpriteRenderer* s : {oasis, candy}) {
        if (s) Tweens::Tint(*s, OpaqueWhite, animationTime);
    }
    AudioManager::Play("LevelsSlide");
}

HK_REGISTER_COMPONENT(CoffinShock);
HK_REGISTER_COMPONENT(Mirage);

} // namespace hk
