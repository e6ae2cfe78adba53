// Hands the outside services what they need of the game (progress, catalogue, timer, screen) and
// tells them of the game's moments, so that the services never include the game.
#pragma once

namespace hk {

// Fills the services' game hooks and subscribes them to the flow's events. Once per process.
void InstallServiceHooks();

} // namespace hk
