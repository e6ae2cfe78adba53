#include "ContactSheet.h"

#include "Difficulty.h"

#include "app/Verify.h"
#include "engine/data/Content.h"
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace hk::tools {

namespace {

namespace fs = std::filesystem;

constexpr int ShotWidth = 1280;   // each level is pictured at 16:9...
constexpr int ShotHeight = 720;
constexpr int LabelHeight = 26;   // pixels of label under each picture
constexpr int Gap = 8;
constexpr int FontSize = 15;
constexpr unsigned SheetWorkers = 4; // games started side by side; the machine is shared

// Runs the game without a shell (no path or option is ever read as a command); its exit status.
int RunQuiet(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Label(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int x, int y)
{
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{235, 235, 235, 255});
    if (!t) return;
    SDL_Rect at{x, y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, sheet, &at);
    SDL_FreeSurface(t);
}

} // namespace

int MakeContactSheet(const SheetSettings& s)
{
    std::vector<int> order;
    std::map<int, Difficulty> record;
    std::string error;
    try {
        order = PlayOrder();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sheet: %s\n", e.what());
        return 1;
    }
    // Without --difficulty the shipped record labels the pictures, when there is one.
    std::string difficulty = s.difficulty;
    if (difficulty.empty() && Content::Exists("solutions/Difficulty.json")) difficulty = Content::Path("solutions/Difficulty.json");
    if (!difficulty.empty() && !LoadDifficulty(difficulty, record, error)) {
        std::fprintf(stderr, "sheet: %s\n", error.c_str());
        return 1;
    }
    fs::path work = fs::temp_directory_path() / ("leveltool-sheet-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);

    // Each level pictured from its own launch, as a player first sees it.
    std::vector<std::string> shots(order.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < SheetWorkers; ++w) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < order.size(); i = next++) {
                std::string level = std::to_string(i + 1);
                fs::path data = work / ("data" + level);
                fs::create_directories(data);
                std::string png = (work / ("Level" + level + ".png")).string();
                char at[32];
                std::snprintf(at, sizeof at, "%.2f", s.at);
                RunQuiet({s.hookling, "--headless", "--open-level", level, "--data-dir", data.string(), "--seed",
                          std::to_string(VerifySeed), "--window", std::to_string(ShotWidth) + "x" + std::to_string(ShotHeight),
                          "--screenshot", png + "@" + at, "--seconds", std::to_string(s.at + 0.1)});
                if (fs::exists(png)) shots[i] = png;
            }
        });
    }
    for (auto& t : pool) t.join();

    const int thumbH = s.thumbWidth * ShotHeight / ShotWidth;
    const int rows = static_cast<int>((order.size() + static_cast<size_t>(s.columns) - 1) / static_cast<size_t>(s.columns));
    const int cellW = s.thumbWidth + Gap, cellH = thumbH + LabelHeight + Gap;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, s.columns * cellW + Gap, rows * cellH + Gap, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        std::fprintf(stderr, "sheet: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 28, 28, 32, 255));
    if (TTF_WasInit() == 0) TTF_Init();
    TTF_Font* font = TTF_OpenFont(TextCache::BoldFontPath, FontSize);
    int missing = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        int x = Gap + static_cast<int>(i % static_cast<size_t>(s.columns)) * cellW;
        int y = Gap + static_cast<int>(i / static_cast<size_t>(s.columns)) * cellH;
        SDL_Rect box{x, y, s.thumbWidth, thumbH};
        SDL_Surface* shot = shots[i].empty() ? nullptr : IMG_Load(shots[i].c_str());
        if (shot) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_BlitScaled(rgba, nullptr, sheet, &box);
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(shot);
        } else {
            ++missing;
            SDL_FillRect(sheet, &box, SDL_MapRGBA(sheet->format, 120, 20, 20, 255));
        }
        std::string text = std::to_string(i + 1) + "  Level" + std::to_string(order[i]) + "  " + DifficultyText(record, order[i]);
        if (font) Label(sheet, font, text, x + 2, y + thumbH + 3);
    }
    if (font) TTF_CloseFont(font);
    int saved = IMG_SavePNG(sheet, s.out.c_str());
    SDL_FreeSurface(sheet);
    fs::remove_all(work);
    if (saved != 0) {
        std::fprintf(stderr, "sheet: cannot write %s: %s\n", s.out.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("sheet: %zu levels on %s%s\n", order.size(), s.out.c_str(),
                missing ? (" (" + std::to_string(missing) + " pictures could not be taken: red)").c_str() : "");
    return missing ? 1 : 0;
}

} // namespace hk::tools
