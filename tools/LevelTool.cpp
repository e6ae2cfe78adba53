// leveltool: the level designer's command line. `format` rewrites content files in the house
// layout; the other subcommands play levels in the real game, in this process.
#include "ContactSheet.h"
#include "Difficulty.h"
#include "LevelFormat.h"
#include "Solver.h"

#include "app/Verify.h"
#include "game/progress/LevelsManager.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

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

struct SolveCommand {
    std::string scene;
    hk::tools::SolveSettings settings;
    std::string shape = "16x9";
    std::string out;
    std::string hookling;
    bool noConfirm = false;
    std::string record; // the difficulty record to update
};

const hk::ScreenShape* ShapeByTag(const std::string& tag)
{
    for (const hk::ScreenShape& s : hk::VerifyShapes())
        if (tag == s.tag) return &s;
    return nullptr;
}

// The game binary the replays from launch run: beside this tool's folder unless told.
std::string HooklingBinary(const std::string& given)
{
    if (!given.empty()) return given;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("hookling") : (self.parent_path().parent_path() / "hookling").string();
}

// Replays a found sequence from launch at every shape; true when it wins at all three.
bool Confirm(const SolveCommand& c, int level, const std::string& script, std::string& report)
{
    std::string path = (std::filesystem::temp_directory_path() /
                        ("leveltool-solve-" + std::to_string(::getpid()) + ".input")).string();
    std::ofstream(path) << script;
    bool all = true;
    for (const hk::ScreenShape& shape : hk::VerifyShapes()) {
        double t = 0.0;
        std::string why;
        bool ok = hk::ReplaySolution(HooklingBinary(c.hookling), c.settings.scene, level, shape, path, t, why);
        char line[160];
        std::snprintf(line, sizeof line, "  %-5s %s\n", shape.tag, ok ? ("passed at " + std::to_string(t).substr(0, 5) + " s").c_str() : why.c_str());
        report += line;
        all = all && ok;
    }
    std::filesystem::remove(path);
    return all;
}

int Solve(SolveCommand c)
{
    std::smatch m;
    if (!std::regex_match(c.scene, m, std::regex("(?:Level)?([0-9]{1,6})"))) {
        std::fprintf(stderr, "solve: '%s' is not a level scene (Level<number> or a number)\n", c.scene.c_str());
        return BadUsage;
    }
    c.settings.scene = std::stoi(m[1]);
    const hk::ScreenShape* shape = ShapeByTag(c.shape);
    if (!shape) {
        std::fprintf(stderr, "solve: --shape '%s' is not 4x3, 16x9 or 20x9\n", c.shape.c_str());
        return BadUsage;
    }
    c.settings.width = shape->width;
    c.settings.height = shape->height;
    const int level = hk::LevelOfScene(hk::PlayOrder(), c.settings.scene);
    if (level == 0) {
        std::fprintf(stderr, "solve: scene %d is not in the play order\n", c.settings.scene);
        return BadUsage;
    }

    std::string data = (std::filesystem::temp_directory_path() / ("leveltool-solve-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    hk::tools::SolveResult r;
    std::string error;
    bool ran = hk::tools::Solve(c.settings, data, r, error);
    std::filesystem::remove_all(data);
    if (!ran) {
        std::fprintf(stderr, "solve: %s\n", error.c_str());
        return 1;
    }

    std::printf("Level%d (level %d) at %s: %ld sequences in %.1f s, %.1f a second (%.1f game seconds each)\n",
                c.settings.scene, level, shape->tag, r.attempts, r.wallSeconds, r.attempts / std::max(r.wallSeconds, 1e-9),
                r.attempts ? r.gameSeconds / static_cast<double>(r.attempts) : 0.0);
    std::printf("%-8s %8s %6s\n", "presses", "tried", "won");
    for (size_t p = 1; p < r.attemptsByPresses.size(); ++p)
        std::printf("%-8zu %8ld %6ld\n", p, r.attemptsByPresses[p], r.winsByPresses[p]);
    std::printf("difficulty: %.2f %% of sequences win; fewest presses %s\n", 100.0 * r.WinShare(),
                r.fewestPresses ? std::to_string(r.fewestPresses).c_str() : "- (no sequence won)");
    if (!c.record.empty()) {
        hk::tools::Difficulty d{r.WinShare(), r.fewestPresses, r.attempts, static_cast<unsigned long long>(c.settings.seed)};
        if (!hk::tools::RecordDifficulty(c.record, c.settings.scene, d, error)) {
            std::fprintf(stderr, "solve: %s\n", error.c_str());
            return 1;
        }
    }
    if (r.solutions.empty()) {
        std::printf("solve: no winning sequence in %ld tries\n", r.attempts);
        return 1;
    }
    if (c.noConfirm) {
        std::string script = hk::tools::SolutionScript(c.settings.scene, r.solutions.front(), "Not yet replayed from launch.");
        if (c.out.empty()) std::fputs(script.c_str(), stdout); else std::ofstream(c.out) << script;
        return 0;
    }
    // A try after a restart may differ from a launch in what the level has drawn from the game's
    // random numbers: only a sequence that wins from launch at every shape is a solution.
    for (size_t i = 0; i < r.solutions.size(); ++i) {
        char note[160];
        std::snprintf(note, sizeof note, "%.2f %% of %ld searched sequences won; fewest presses %d.", 100.0 * r.WinShare(),
                      r.attempts, r.fewestPresses);
        std::string script = hk::tools::SolutionScript(c.settings.scene, r.solutions[i], note);
        std::string report;
        bool ok = Confirm(c, level, script, report);
        std::printf("candidate %zu replayed from launch:\n%s", i + 1, report.c_str());
        if (!ok) continue;
        if (c.out.empty()) {
            std::fputs(script.c_str(), stdout);
        } else {
            std::ofstream out(c.out);
            out << script;
            if (!out) {
                std::fprintf(stderr, "solve: cannot write %s\n", c.out.c_str());
                return 1;
            }
            std::printf("solution written to %s\n", c.out.c_str());
        }
        return 0;
    }
    std::printf("solve: %zu winning sequences, none of them wins from launch at every shape\n", r.solutions.size());
    return 1;
}

// The measured columns of the README's level table, one row per level of the play order.
int Table(const std::string& recordPath)
{
    std::map<int, hk::tools::Difficulty> record;
    std::string error;
    if (!hk::tools::LoadDifficulty(recordPath, record, error)) {
        std::fprintf(stderr, "table: %s\n", error.c_str());
        return 1;
    }
    std::vector<int> order = hk::PlayOrder();
    std::printf("| Level | Scene | Theme | Fewest presses | Wins |\n|---|---|---|---|---|\n");
    for (size_t i = 0; i < order.size(); ++i) {
        auto it = record.find(order[i]);
        std::string fewest = it == record.end() ? "?" : it->second.fewest ? std::to_string(it->second.fewest) : "none";
        char wins[64] = "not measured";
        if (it != record.end())
            std::snprintf(wins, sizeof wins, "%.1f %% of %ld", 100.0 * it->second.share, it->second.attempts);
        std::printf("| %zu | Level%d | %s | %s | %s |\n", i + 1, order[i], hk::ToText(hk::LevelsManager::GetSceneType(order[i])),
                    fewest.c_str(), wins);
    }
    return 0;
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

    SolveCommand solve;
    CLI::App* solveCmd = app.add_subcommand("solve", "Search press sequences that win a level; report its difficulty");
    solveCmd->add_option("scene", solve.scene, "The level's scene (Level12 or 12)")->required();
    solveCmd->add_option("--attempts", solve.settings.attempts, "Sequences to try at most (default 2000)")->check(CLI::Range(1L, 10000000L));
    solveCmd->add_option("--seconds", solve.settings.seconds, "Wall-clock seconds to search at most (default 120)")->check(CLI::Range(0.1, 86400.0));
    solveCmd->add_option("--seed", solve.settings.seed, "Seed of the search (the same seed searches the same sequences)");
    solveCmd->add_option("--max-presses", solve.settings.maxPresses, "Longest sequence, 1 to 5 (default 5)")->check(CLI::Range(1, hk::tools::MaxSolverPresses));
    solveCmd->add_option("--shape", solve.shape, "Screen the search plays at: 4x3, 16x9 (default) or 20x9");
    solveCmd->add_option("--out", solve.out, "Write the solution here (default: standard output)");
    solveCmd->add_option("--hookling", solve.hookling, "The game binary that replays solutions from launch (default: ../hookling beside this tool)");
    solveCmd->add_option("--record", solve.record, "Update this difficulty record (content/solutions/Difficulty.json) with the result");
    solveCmd->add_flag("--first-win", solve.settings.stopAtFirstWin, "Stop at the first winning sequence");
    solveCmd->add_flag("--no-confirm", solve.noConfirm, "Do not replay the solution from launch at the three shapes");

    hk::tools::SheetSettings sheet;
    CLI::App* sheetCmd = app.add_subcommand("sheet", "One PNG with a picture of every level of the play order");
    sheetCmd->add_option("out", sheet.out, "The PNG to write")->required();
    sheetCmd->add_option("--difficulty", sheet.difficulty, "Difficulty record to label the pictures with (default: the shipped one)");
    sheetCmd->add_option("--columns", sheet.columns, "Pictures a row (default 6)")->check(CLI::Range(1, 40));
    sheetCmd->add_option("--width", sheet.thumbWidth, "Width of each picture, pixels (default 320)")->check(CLI::Range(64, 1280));
    sheetCmd->add_option("--at", sheet.at, "Seconds after launch of each picture (default 1.2)")->check(CLI::Range(0.1, 60.0));
    sheetCmd->add_option("--hookling", sheet.hookling, "The game binary (default: ../hookling beside this tool)");

    std::string tableRecord = "content/solutions/Difficulty.json";
    CLI::App* tableCmd = app.add_subcommand("table", "The measured columns of the README's level table, from the difficulty record");
    tableCmd->add_option("record", tableRecord, "The difficulty record (default content/solutions/Difficulty.json)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int status = app.exit(e);
        return status == 0 ? 0 : BadUsage;
    }
    if (format->parsed()) return Format(formatFiles, formatCheck);
    if (solveCmd->parsed()) return Solve(solve);
    if (tableCmd->parsed()) return Table(tableRecord);
    if (sheetCmd->parsed()) {
        sheet.hookling = HooklingBinary(sheet.hookling);
        return hk::tools::MakeContactSheet(sheet);
    }
    return BadUsage;
}
