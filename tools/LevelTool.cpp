// leveltool: the level designer's command line. `format` rewrites content files in the house
// layout; the other subcommands play levels in the real game, in this process.
#include "LevelFormat.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr int BadUsage = 2;

// Rewrites each file in the house layout; with `check`, only says which ones would change.
int Format(const std::vector<std::string>& files, bool check)
{
    int changed = 0;
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) {
            std::fprintf(stderr, "format: cannot read %s\n", file.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text.str(), nullptr, false);
        if (doc.is_discarded()) {
            std::fprintf(stderr, "format: %s is not valid JSON\n", file.c_str());
            return 1;
        }
        std::string formatted = hk::tools::FormatJson(doc);
        if (formatted == text.str()) continue;
        ++changed;
        if (check) {
            std::printf("%s is not in the house layout (leveltool format %s)\n", file.c_str(), file.c_str());
            continue;
        }
        std::string temp = file + ".tmp";
        std::ofstream out(temp, std::ios::trunc);
        out << formatted;
        out.close();
        if (!out || std::rename(temp.c_str(), file.c_str()) != 0) {
            std::fprintf(stderr, "format: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return check && changed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"leveltool: format, solve, check and picture Hookling's levels"};
    app.require_subcommand(1);

    std::vector<std::string> formatFiles;
    bool formatCheck = false;
    CLI::App* format = app.add_subcommand("format", "Rewrite JSON content files in the house layout");
    format->add_option("files", formatFiles, "Files to rewrite")->required()->check(CLI::ExistingFile);
    format->add_flag("--check", formatCheck, "Only list the files that would change (exit status 1 if any)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int status = app.exit(e);
        return status == 0 ? 0 : BadUsage;
    }
    if (format->parsed()) return Format(formatFiles, formatCheck);
    return BadUsage;
}
