// Hands the outside services and the developer tools what they need of the game (progress,
// catalogue, timer, screen, the remote verdict on developer mode) and tells them of the game's
// moments, so that neither ever includes the game.
#pragma once

namespace hk {

// Fills the services' game hooks and subscribes them to the flow's events. Once per process.
void InstallServiceHooks();

} // namespace hk
