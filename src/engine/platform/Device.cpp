#include "engine/platform/Device.h"

#include "engine/core/ReadFile.h"

namespace hk::Device {

namespace {
constexpr size_t MaxProfileBytes = 1u << 20; // a profile is a few hundred bytes

nlohmann::json& P()
{
    static nlohmann::json profile = nlohmann::json::object();
    return profile;
}
} // namespace

bool Load(const std::string& path, std::string& error)
{
    if (path.empty()) return true;
    std::string text;
    std::string readError;
    switch (ReadWholeFile(path, text, readError, MaxProfileBytes)) {
    case ReadFileStatus::Ok: break;
    case ReadFileStatus::Missing: error = "device profile " + path + ": file not found"; return false;
    case ReadFileStatus::Failed: error = "device profile " + readError; return false;
    }
    return Parse(text, path, error);
}

bool Parse(const std::string& text, const std::string& name, std::string& error)
{
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "device profile " + name + ": not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "device profile " + name + ": expected a JSON object";
        return false;
    }
    P() = std::move(j);
    return true;
}

const nlohmann::json& Profile() { return P(); }
void SetProfile(nlohmann::json profile) { P() = std::move(profile); }

} // namespace hk::Device
