/*
 * Translates build flavours to and from their names and loads a flavour's JSON asset. Both
 * directions read the same table, so a new flavour needs an entry there before an asset can name
 * it. Load settles the file name, checks that the file exists and then reads its buildVersion
 * field.
 */
#include "services/flavour/GameVersionData.h"

#include "engine/data/Content.h"
#include "services/core/NameTable.h"

#include <array>
#include <utility>

namespace hk {

namespace {
// The array size has to match the entries: a spare slot would hold a null name, which ValueOf
// would then compare with text.
constexpr std::array<std::pair<BuildVersionType, const char*>, 6> FlavourNames{{
    {BuildVersionType::Undefined, "Undefined"},
    {BuildVersionType::AndroidGooglePlay, "AndroidGooglePlay"},
    {BuildVersionType::AndroidSber, "AndroidSber"},
    {BuildVersionType::IOSAppStore, "IOSAppStore"},
    {BuildVersionType::WebGLPoki, "WebGLPoki"},
    {BuildVersionType::Desktop, "Desktop"},
}};
constexpr const char* AssetName = "GameVersionData";
} // namespace

const char* ToText(BuildVersionType type) { return NameOf(FlavourNames, type, "Undefined"); }

bool FromText(const std::string& text, BuildVersionType& out) { return ValueOf(FlavourNames, text, out); }

bool GameVersionData::Load(const std::string& flavour, GameVersionData& out, std::string& error)
{
    // A flavour is a name, never a path: only the assets shipped in content/ can be chosen.
    for (char c : flavour) {
        // The cast is needed because isalnum is undefined for negative char values. Dots and
        // slashes fail the test, so "../x" stops here, while an empty name passes.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            error = "--flavour '" + flavour + "' is not a flavour name (letters and digits)";
            return false;
        }
    }
    // An empty flavour gives GameVersionData.json, and "WebGLPoki" gives
    // GameVersionData.WebGLPoki.json.
    std::string file = flavour.empty() ? std::string(AssetName) + ".json" : std::string(AssetName) + "." + flavour + ".json";
    if (!Content::Exists(file)) {
        error = "--flavour '" + flavour + "': no flavour asset content/" + file;
        return false;
    }
    try {
        nlohmann::json j = Content::LoadJson(file);
        if (!j.is_object() || !j.contains("buildVersion") || !j["buildVersion"].is_string()) {
            error = file + ": field 'buildVersion': expected the name of a build flavour";
            return false;
        }
        std::string name = j["buildVersion"].get<std::string>();
        // The flavour is taken from the file's content, not from its file name.
        if (!FromText(name, out.buildVersion)) {
            error = file + ": field 'buildVersion': unknown flavour '" + name + "'";
            return false;
        }
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    return true;
}

} // namespace hk
