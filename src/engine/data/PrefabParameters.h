// Prefab parameters: the few values a prefab lets each instance choose (a beam's size, a camera's
// start), so a level says `{"prefab": "Beam", "position": [0, 3], "size": [4, 0.5]}` instead of
// overriding every component that the size touches.
//
// A prefab declares them with defaults:    "parameters": {"size": [5, 0.5], "fill": "wood"}
// and uses them anywhere in its body:      "size": "$size"            (the value itself)
//                                          "size": ["$size.x - 0.8", 0.07]   (a number worked out:
//                                          any text with a '$' in it is an expression)
// Expressions take numbers, $name (a number), $name.x and $name.y (of a pair), + - * / and
// parentheses. An instance sets a parameter as a key of its own: "size": [4, 0.5]; a value must
// have the default's type (a pair for a pair, a number for a number, text for text).
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace hk::PrefabParameters {

// The prefab body with every "$..." replaced by the instance's values or the defaults, and its
// "parameters" entry removed. `used` receives the instance keys that set parameters. Throws
// std::runtime_error starting with `where` on a bad value, an unknown name or a bad expression.
nlohmann::json Apply(const nlohmann::json& body, const nlohmann::json& instance, const std::string& where,
                     std::set<std::string>& used);

// Works out one expression against the parameter values (exposed for tests).
double Evaluate(const std::string& expression, const nlohmann::json& values);

} // namespace hk::PrefabParameters
