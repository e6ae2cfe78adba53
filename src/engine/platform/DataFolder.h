// The data folder: saves, logs and local service files ($XDG_DATA_HOME/hookling, or --data-dir).
#pragma once

#include <string>

namespace hk::DataFolder {

// Creates the folder if needed. An empty path picks the default.
bool Init(const std::string& path, std::string& error);
const std::string& Path();
std::string File(const std::string& name);

// Takes the folder for this process (an flock on "hookling.lock", let go when the process ends,
// however it ends) and clears temporary files that a killed copy left behind. False with `error`
// when another copy of the game holds it: two copies saving to one folder would undo each other's
// progress.
bool Lock(std::string& error);

} // namespace hk::DataFolder
