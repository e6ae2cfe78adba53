// Sounds played on level events.
#include "game/audio/SoundTriggers.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerHook.h"
#include "game/flow/Delay.h"

namespace hk {

// --- PlaySoundOnHookStick ------------------------------------------------------------------------

void PlaySoundOnHookStick::Awake() { body = GetComponent<Rigidbody2D>(); }

void PlaySoundOnHookStick::OnEnable() { stickSubscription = PlayerHook::StickHitEvent.Subscribe(this, &PlaySoundOnHookStick::OnStickHit); }

void PlaySoundOnHookStick::OnDisable() { PlayerHook::StickHitEvent.Unsubscribe(stickSubscription); }

void PlaySoundOnHookStick::OnStickHit(Rigidbody2D* stuckTo)
{
    // Without a body of its own the component has nothing to match: bodiless scenery reports null.
    if (stuckTo && stuckTo == body)
        AudioManager::Play(soundName);
}

// --- PlaySoundOnLevelStart -----------------------------------------------------------------------

void PlaySoundOnLevelStart::OnEnable() { levelStartSubscription = GameManager::LevelStarted.Subscribe(this, &PlaySoundOnLevelStart::OnLevelStarted); }

void PlaySoundOnLevelStart::OnDisable() { GameManager::LevelStarted.Unsubscribe(levelStartSubscription); }

void PlaySoundOnLevelStart::OnLevelStarted()
{
    if (useStartDelay)
        PlayAfterStartDelay();
    else
        AudioManager::Play(soundName);
}

Task PlaySoundOnLevelStart::PlayAfterStartDelay()
{
    co_await Delay::ScaledTime(StartDelaySeconds);
    AudioManager::Play(soundName);
}

// --- PlaySoundOnPlayerCollision ------------------------------------------------------------------

namespace {
bool IsPlayer(const Collision2D& collision)
{
    Rigidbody2D* player = PlayerBody::Body();
    return player && collision.rigidbody == player;
}
} // namespace

void PlaySoundOnPlayerCollision::OnCollisionEnter(const Collision2D& collision)
{
    if (playOnEnter && IsPlayer(collision))
        AudioManager::Play(soundName);
}

void PlaySoundOnPlayerCollision::OnCollisionExit(const Collision2D& collision)
{
    if (playOnExit && IsPlayer(collision))
        AudioManager::Play(soundName);
}

// --- PlaySoundOnTrigger --------------------------------------------------------------------------

void PlaySoundOnTrigger::OnTriggerEnter(Collider2D&)
{
    if (playOnAnyEnter)
        AudioManager::Play(soundName);
}

void PlaySoundOnTrigger::OnTriggerExit(Collider2D&)
{
    if (playOnAnyExit)
        AudioManager::Play(soundName);
}

// --- GolfSound -----------------------------------------------------------------------------------

void GolfSound::OnTriggerEnter(Collider2D&) { AudioManager::Play("Golf"); }

HK_REGISTER_COMPONENT(PlaySoundOnHookStick);
HK_REGISTER_COMPONENT(PlaySoundOnLevelStart);
HK_REGISTER_COMPONENT(PlaySoundOnPlayerCollision);
HK_REGISTER_COMPONENT(PlaySoundOnTrigger);
HK_REGISTER_COMPONENT(GolfSound);

} // namespace hk
