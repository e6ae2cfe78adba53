// Builds scenes and prefab instances from JSON content.
//
// Scene file (content/scenes/<Name>.json): {"objects": [ <object>, ... ]}
// Object: {"name", "tag", "layer", "active", "position", "rotation", "scale",
//          "components": [{"type": "Candy", "enabled": true, <fields>...}], "children": [ <object>... ]}
// Prefab instance: {"prefab": "Character", <any of name/tag/layer/active/position/rotation/scale>,
//          "overrides": [{"path": "Hook", "active": false, "position": [..],
//                         "components": {"PlayerHook": {<fields>}}}],
//          "children": [ <object>... ],   (children are added under the instance root)
//          <parameter>: <value>...}     (the prefab's own parameters, PrefabParameters.h)
// Prefab file (content/prefabs/<Name>.json): one <object>, with "parameters": {<name>: <default>}.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

namespace hk::SceneLoader {

// Fills `scene` from content/scenes/<scene.name>.json. Objects are not activated.
bool Build(Scene& scene, std::string& error);
// Fills `scene` from a parsed document; `file` names it in errors.
bool BuildFrom(Scene& scene, const nlohmann::json& doc, const std::string& file, std::string& error);

// Creates a prefab instance at run time, fields bound, then activated as authored.
GameObject* Instantiate(Scene& scene, const std::string& prefab, Transform* parent, Vec2 position,
                        std::string* error = nullptr);
// Creates an object from an inline description at run time.
GameObject* InstantiateJson(Scene& scene, const nlohmann::json& object, Transform* parent, std::string* error = nullptr);

// Forgets cached prefab files (tests edit content on the fly).
void ClearCache();

} // namespace hk::SceneLoader
