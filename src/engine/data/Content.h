// Where the game's data lives: content/ (scenes, prefabs, state machines, views, audio, languages).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace hk::Content {

// The content folder: $HOOKLING_CONTENT_DIR, else <prefix>/share/hookling when the game is installed
// in <prefix>/bin, else the folder the game was built from.
const std::string& Root();
void SetRoot(const std::string& path);
std::string Path(const std::string& relative);
bool Exists(const std::string& relative);

// Parses a JSON file of the content folder. Throws std::runtime_error naming the file on failure.
nlohmann::json LoadJson(const std::string& relative);
std::string LoadText(const std::string& relative);

} // namespace hk::Content
