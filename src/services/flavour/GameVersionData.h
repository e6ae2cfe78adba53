// The build flavour asset: which store and platform family this build is for. One asset travels
// with each build (content/GameVersionData.json); the desktop build also carries the store
// flavours' assets (content/GameVersionData.<name>.json), chosen with --flavour.
#pragma once

#include <cstdint>
#include <string>

namespace hk {

enum class BuildVersionType : int32_t {
    Undefined = 0,
    AndroidGooglePlay = 1,
    AndroidSber = 2,
    IOSAppStore = 3,
    WebGLPoki = 4,
    Desktop = 5, // this desktop build: online services without a store's prompt or notifications
};

// "AndroidGooglePlay" for AndroidGooglePlay, and so on; "Undefined" for a value outside the list.
const char* ToText(BuildVersionType type);
// false when `text` names no member.
bool FromText(const std::string& text, BuildVersionType& out);

struct GameVersionData {
    BuildVersionType buildVersion = BuildVersionType::Undefined;

    BuildVersionType BuildVersion() const { return buildVersion; }
    void SetBuildVersion(BuildVersionType type) { buildVersion = type; }
    std::string BuildVersionName() const { return ToText(buildVersion); }

    // Reads the content asset of that flavour ("" for the build's own, "GameVersionData").
    // On failure `error` names the file and what is wrong.
    static bool Load(const std::string& flavour, GameVersionData& out, std::string& error);
};

} // namespace hk
