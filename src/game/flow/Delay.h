// The waits every awaited sequence of the game shares; the named ones give menus one rhythm.
//
//   Task PauseButton::Click() { co_await Delay::ButtonClickAnimation(); GameManager::SendEvent("Pause"); }
#pragma once

#include "engine/async/Wait.h"

namespace hk::Delay {

inline WaitAwaiter ScaledTime(float seconds) { return Wait::ScaledTime(seconds); }
inline WaitAwaiter RealTime(float seconds) { return Wait::RealTime(seconds); }
inline WaitAwaiter Yield() { return Wait::NextFrame(); }
inline WaitAwaiter SwitchToMainThread() { return Wait::MainThread(); }

constexpr float ButtonClickAnimationSeconds = 0.2f; // a pressed button's click animation
constexpr float ButtonClickSoundSeconds = 0.4f;     // the click sound, before leaving the foreground
constexpr float ShowViewAnimationSeconds = 0.2f;
constexpr float HideViewAnimationSeconds = 0.2f;
constexpr float InternetSwitchSeconds = 1.0f;       // once the network is back, before going on
constexpr float FirstLaunchSeconds = 1.0f;          // in place of releasing assets on the first unload
constexpr float PassLevelSeconds = 1.5f;            // between passing a level and what follows

inline WaitAwaiter ButtonClickAnimation() { return RealTime(ButtonClickAnimationSeconds); }
inline WaitAwaiter ButtonClickSound() { return RealTime(ButtonClickSoundSeconds); }
inline WaitAwaiter ShowViewAnimation() { return RealTime(ShowViewAnimationSeconds); }
inline WaitAwaiter HideViewAnimation() { return RealTime(HideViewAnimationSeconds); }
inline WaitAwaiter InternetSwitch() { return RealTime(InternetSwitchSeconds); }
inline WaitAwaiter FirstLaunch() { return RealTime(FirstLaunchSeconds); }
inline WaitAwaiter PassLevel() { return RealTime(PassLevelSeconds); }

} // namespace hk::Delay
