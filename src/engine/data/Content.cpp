#include "engine/data/Content.h"

#include "engine/core/ReadFile.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hk::Content {

namespace {

// An installed game keeps its content in <prefix>/share/hookling beside <prefix>/bin/hookling.
std::string InstalledRoot()
{
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path root = std::filesystem::path(base) / ".." / "share" / "hookling";
    SDL_free(base);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(root / "project.json", ec)) return {};
    return std::filesystem::weakly_canonical(root, ec).string();
}

std::string& RootRef()
{
    static std::string root = [] {
        if (const char* env = std::getenv("HOOKLING_CONTENT_DIR"); env && *env) return std::string(env);
        if (std::string installed = InstalledRoot(); !installed.empty()) return installed;
        return std::string(HOOKLING_SOURCE_CONTENT);
    }();
    return root;
}

} // namespace

const std::string& Root() { return RootRef(); }
void SetRoot(const std::string& path) { RootRef() = path; }
std::string Path(const std::string& relative) { return Root() + "/" + relative; }
bool Exists(const std::string& relative) { return std::filesystem::exists(Path(relative)); }

std::string LoadText(const std::string& relative)
{
    std::string text, error;
    switch (ReadWholeFile(Path(relative), text, error)) {
    case ReadFileStatus::Ok: return text;
    case ReadFileStatus::Missing: throw std::runtime_error("content/" + relative + ": file not found");
    case ReadFileStatus::Failed: break;
    }
    throw std::runtime_error("content/" + relative + ": " + error.substr(error.rfind(": ") + 2));
}

nlohmann::json LoadJson(const std::string& relative)
{
    std::string text = LoadText(relative);
    try {
        return nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error("content/" + relative + ": " + e.what());
    }
}

} // namespace hk::Content
