// Palettes: each theme's named colours (content/render/palettes.json), so a level's look follows
// its theme without touching its objects. Sprite colours in scene data are either a colour
// ("#rrggbb", "#rrggbbaa", [r, g, b, a]) or the name of a palette colour ("wood"); a name is
// looked up in the current theme each time it is drawn; "Halloween:wood" names a colour of one
// theme, the same in every theme (props that belong to one series).
#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hk {

// A colour given directly or by palette name.
struct ColorRef {
    Color value = {1, 1, 1, 1};
    std::string name; // empty: `value`
    float alpha = 1.0f; // multiplies a named colour's alpha ("wood@0.5")

    ColorRef() = default;
    ColorRef(Color c) : value(c) {} // NOLINT: a plain colour is a ColorRef
    static ColorRef Named(std::string paletteName, float alphaScale = 1.0f);

    // The colour now: a name resolves in the current theme (magenta when the palette lacks it).
    Color Resolve() const;
    bool operator==(const ColorRef&) const = default;
};
void from_json(const nlohmann::json& j, ColorRef& c);
void to_json(nlohmann::json& j, const ColorRef& c);

namespace Palette {

constexpr const char* DefaultTheme = "Original";
constexpr Color Missing = {1.0f, 0.0f, 1.0f, 1.0f}; // stands out on purpose

// Theme names in file order. Loads content/render/palettes.json on first use.
const std::vector<std::string>& Themes();
// Switches the current theme; false (and no change) for an unknown name.
bool SetTheme(const std::string& theme);
const std::string& Theme();
// The colour named `name` in the current theme, else in the default theme; "Theme:name" in that theme.
bool Find(const std::string& name, Color& out);
// Replaces the palettes (tests); `doc` has the shape of palettes.json.
void LoadFrom(const nlohmann::json& doc);

} // namespace Palette

} // namespace hk
