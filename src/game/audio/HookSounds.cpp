#include "game/audio/HookSounds.h"

#include "game/audio/AudioManager.h"
#include "game/player/PlayerHook.h"

namespace hk {

void HookSounds::OnEnable()
{
    PlayerHook::ForwardFlightEvent.Subscribe(this, &HookSounds::OnForwardFlight);
    PlayerHook::StickHitEvent.Subscribe(this, &HookSounds::OnStickHit);
    PlayerHook::BounceHitEvent.Subscribe(this, &HookSounds::OnBounceHit);
}

void HookSounds::OnDisable()
{
    PlayerHook::ForwardFlightEvent.UnsubscribeOwner(this);
    PlayerHook::StickHitEvent.UnsubscribeOwner(this);
    PlayerHook::BounceHitEvent.UnsubscribeOwner(this);
}

void HookSounds::OnForwardFlight() { AudioManager::Play(FlySound); }
void HookSounds::OnStickHit(Rigidbody2D*) { AudioManager::Play(StickSound); }
void HookSounds::OnBounceHit(Rigidbody2D*) { AudioManager::Play(BounceSound); }

HK_REGISTER_COMPONENT(HookSounds);

} // namespace hk
