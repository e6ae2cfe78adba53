#include "engine/render/Palette.h"

#include "engine/core/Log.h"
#include "engine/data/Content.h"

#include <map>
#include <set>
#include <stdexcept>

namespace hk {

namespace {

constexpr const char* PaletteFile = "render/palettes.json";

struct Palettes {
    bool loaded = false;
    std::vector<std::string> themes;
    std::map<std::string, std::map<std::string, Color>> colours;
    std::string current = Palette::DefaultTheme;
    std::set<std::string> reportedMissing;
};

Palettes& P()
{
    static Palettes p;
    return p;
}

void Parse(Palettes& p, const nlohmann::json& doc, const std::string& file)
{
    p.themes.clear();
    p.colours.clear();
    p.reportedMissing.clear();
    const auto& themes = doc.at("themes");
    if (!themes.is_array()) throw std::runtime_error(file + ": themes: expected a list");
    for (const auto& t : themes) {
        std::string name = t.at("name").get<std::string>();
        auto& map = p.colours[name];
        for (const auto& [key, value] : t.at("colors").items()) {
            try {
                map[key] = value.get<Color>();
            } catch (const std::exception& e) {
                throw std::runtime_error(file + ": theme '" + name + "': colour '" + key + "': " + e.what());
            }
        }
        p.themes.push_back(name);
    }
    if (!p.colours.contains(Palette::DefaultTheme)) throw std::runtime_error(file + ": no theme named Original");
    if (!p.colours.contains(p.current)) p.current = Palette::DefaultTheme;
    p.loaded = true;
}

Palettes& Loaded()
{
    Palettes& p = P();
    if (!p.loaded) Parse(p, Content::LoadJson(PaletteFile), "content/" + std::string(PaletteFile));
    return p;
}

// "wood" or "wood@0.5" (alpha scaled by 0.5).
ColorRef ParseName(const std::string& text)
{
    size_t at = text.find('@');
    if (at == std::string::npos) return ColorRef::Named(text);
    return ColorRef::Named(text.substr(0, at), std::stof(text.substr(at + 1)));
}

} // namespace

ColorRef ColorRef::Named(std::string paletteName, float alphaScale)
{
    ColorRef c;
    c.name = std::move(paletteName);
    c.alpha = alphaScale;
    return c;
}

Color ColorRef::Resolve() const
{
    if (name.empty()) return value;
    Color c;
    if (!Palette::Find(name, c)) return Palette::Missing;
    c.a *= alpha;
    return c;
}

void from_json(const nlohmann::json& j, ColorRef& c)
{
    if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] != '#') {
        c = ParseName(j.get<std::string>());
        return;
    }
    c = ColorRef(j.get<Color>());
}

void to_json(nlohmann::json& j, const ColorRef& c)
{
    if (c.name.empty()) {
        j = c.value;
    } else {
        j = c.alpha == 1.0f ? c.name : c.name + "@" + std::to_string(c.alpha);
    }
}

namespace Palette {

const std::vector<std::string>& Themes() { return Loaded().themes; }

bool SetTheme(const std::string& theme)
{
    Palettes& p = Loaded();
    if (!p.colours.contains(theme)) {
        Log::Warn("Palette: no theme named " + theme);
        return false;
    }
    p.current = theme;
    return true;
}

const std::string& Theme() { return Loaded().current; }

bool Find(const std::string& name, Color& out)
{
    static const std::string fallback = DefaultTheme;
    Palettes& p = Loaded();
    // "Halloween:wood": a prop of one series keeps its series' colours wherever it stands.
    if (size_t colon = name.find(':'); colon != std::string::npos) {
        auto theme = p.colours.find(name.substr(0, colon));
        if (theme != p.colours.end()) {
            if (auto it = theme->second.find(name.substr(colon + 1)); it != theme->second.end()) {
                out = it->second;
                return true;
            }
        }
        if (p.reportedMissing.insert(name).second) Log::Warn("Palette: no colour named " + name);
        return false;
    }
    for (const std::string* theme : {static_cast<const std::string*>(&p.current), &fallback}) {
        const auto& map = p.colours[*theme];
        if (auto it = map.find(name); it != map.end()) {
            out = it->second;
            return true;
        }
    }
    if (p.reportedMissing.insert(name).second) Log::Warn("Palette: no colour named " + name + " in theme " + p.current);
    return false;
}

void LoadFrom(const nlohmann::json& doc) { Parse(P(), doc, "palettes"); }

} // namespace Palette

} // namespace hk
