#include "Difficulty.h"

#include "LevelFormat.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hk::tools {

bool LoadDifficulty(const std::string& path, std::map<int, Difficulty>& out, std::string& error)
{
    out.clear();
    if (!std::filesystem::exists(path)) return true;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + " is not a JSON object";
        return false;
    }
    for (const auto& [key, v] : doc.items()) {
        char* end = nullptr;
        long scene = std::strtol(key.c_str(), &end, 10);
        if (key.empty() || *end || scene <= 0 || !v.is_object() || !v.value("share", nlohmann::json()).is_number() ||
            !v.value("fewest", nlohmann::json()).is_number_integer()) {
            error = path + ": entry '" + key + "' needs a scene number with numbers share and fewest";
            return false;
        }
        Difficulty d;
        d.share = v["share"].get<double>();
        d.fewest = v["fewest"].get<int>();
        d.attempts = v.value("attempts", 0L);
        d.seed = v.value("seed", 0ULL);
        if (d.share < 0 || d.share > 1 || d.fewest < 0 || d.fewest > 99) {
            error = path + ": entry '" + key + "' has a share outside 0 to 1 or a bad press count";
            return false;
        }
        out[static_cast<int>(scene)] = d;
    }
    return true;
}

bool RecordDifficulty(const std::string& path, int scene, const Difficulty& d, std::string& error)
{
    std::map<int, Difficulty> record;
    if (!LoadDifficulty(path, record, error)) return false;
    record[scene] = d;
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [s, v] : record)
        doc[std::to_string(s)] = {{"share", v.share}, {"fewest", v.fewest}, {"attempts", v.attempts}, {"seed", v.seed}};
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << FormatJson(doc);
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path;
        return false;
    }
    return true;
}

std::string DifficultyText(const std::map<int, Difficulty>& record, int scene)
{
    auto it = record.find(scene);
    if (it == record.end()) return "not measured";
    char text[64];
    if (it->second.fewest == 0)
        std::snprintf(text, sizeof text, "no win in %ld", it->second.attempts);
    else
        std::snprintf(text, sizeof text, "%.2f %% / %d", 100.0 * it->second.share, it->second.fewest);
    return text;
}

} // namespace hk::tools
