// The level verifier: each shipped solution is replayed in its own headless game with a fresh data
// folder, from launch, at its level and at every screen shape; the level passes when the flow
// reaches PassLevel in that scene. Replays run side by side, one game process per core, and each
// game is stopped as soon as its outcome is known.
#include "app/Verify.h"

#include "engine/data/Content.h"
#include "engine/platform/UsableCores.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace hk {

namespace {

namespace fs = std::filesystem;

constexpr double ReplayMarginSeconds = 8.0; // after the script's last line, time for the win to land
constexpr int ProgressBarWidth = 30;
constexpr unsigned MaxWorkers = 16;

struct Job {
    int scene = 0;
    int level = 0; // 0: not in the play order; -1: nothing to replay
    const ScreenShape* shape = nullptr;
    std::string script;
    bool passed = false;
    double gameTime = 0.0; // unscaled seconds from launch to the pass
    std::string why;
};

double LastEventTime(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    double last = 0.0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double t = 0.0;
        if (words >> t) last = std::max(last, t);
    }
    return last;
}

// Reads the game's trace as it comes; returns true once the outcome is known (the child may
// then be stopped), false at the end of the stream.
class TraceReader {
public:
    explicit TraceReader(Job& j) : job(j) {}

    bool Feed(const char* data, size_t n)
    {
        pending.append(data, n);
        size_t start = 0;
        for (size_t nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n', start)) {
            bool decided = Line(std::string_view(pending).substr(start, nl - start));
            start = nl + 1;
            if (decided) return true;
        }
        pending.erase(0, start);
        return false;
    }

private:
    bool Line(std::string_view line)
    {
        // Most lines are of no interest; skip them before paying for a parse.
        if (line.find("\"level\"") == std::string_view::npos && line.find("\"flow\"") == std::string_view::npos &&
            line.find("\"event\"") == std::string_view::npos)
            return false;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return false;
        std::string kind = j.value("kind", "");
        // The first level line comes before a level is chosen: its scene is null.
        if (kind == "level") currentScene = j["scene"].is_number_integer() ? j["scene"].get<int>() : -1;
        if (currentScene != job.scene) return false;
        if (kind == "flow" && j.value("state", "") == "PassLevel") {
            job.passed = true;
            job.gameTime = j.value("t", 0.0);
            return true;
        }
        if (kind == "event" && j.value("name", "") == "LevelAutoRestarted") {
            char at[32];
            std::snprintf(at, sizeof at, "%.2f s", j.value("t", 0.0));
            job.why = std::string("the level restarted itself at ") + at;
            return true;
        }
        return false;
    }

    Job& job;
    std::string pending;
    int currentScene = -1;
};

// FluidSynth renders music with OpenMP, whose idle workers spin at full speed unless told to
// sleep: with one game per core that would burn the cores the other replays need. libgomp reads
// the policy once, as the game starts, so it goes into the games' environment.
std::vector<char*>& ChildEnvironment()
{
    static std::vector<std::string> vars;
    static std::vector<char*> env;
    if (env.empty()) {
        for (char** e = environ; *e; ++e) {
            if (std::string_view(*e).rfind("OMP_WAIT_POLICY=", 0) != 0) vars.emplace_back(*e);
        }
        vars.emplace_back("OMP_WAIT_POLICY=PASSIVE");
        for (std::string& v : vars) env.push_back(v.data());
        env.push_back(nullptr);
    }
    return env;
}

// A replay's data folder lives only as long as its game, yet the game saves into it durably (each
// save synced to disk, a dozen a replay). Kept in memory, on /dev/shm, those syncs cost nothing;
// a TMPDIR the user set is still obeyed.
const fs::path& ReplayDataRoot()
{
    static const fs::path root = [] {
        const char* tmp = std::getenv("TMPDIR");
        if ((!tmp || !*tmp) && access("/dev/shm", W_OK | X_OK) == 0 && fs::is_directory("/dev/shm")) return fs::path("/dev/shm");
        return fs::temp_directory_path();
    }();
    return root;
}

void Replay(const std::string& self, Job& job)
{
    if (job.level == 0) {
        job.why = "scene " + std::to_string(job.scene) + " is not in the play order";
        return;
    }
    std::string data = (ReplayDataRoot() / ("hookling-verify-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(job.scene) + "-" + job.shape->tag)).string();
    fs::remove_all(data);
    fs::create_directories(data);
    double seconds = LastEventTime(job.script) + ReplayMarginSeconds;
    std::vector<std::string> args{self, "--headless", "--trace", "--open-level", std::to_string(job.level),
                                  "--input", job.script, "--data-dir", data, "--seconds", std::to_string(seconds),
                                  "--seed", std::to_string(VerifySeed),
                                  "--window", std::to_string(job.shape->width) + "x" + std::to_string(job.shape->height)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        job.why = "could not make a pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), ChildEnvironment().data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        job.why = "could not start the game";
        return;
    }

    TraceReader reader(job);
    bool decided = false;
    char buf[8192];
    for (ssize_t n; !decided && (n = read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        decided = reader.Feed(buf, static_cast<size_t>(n));
    }
    // The outcome is in: the rest of the run (the 1.5 s pass delay, the next level) is not needed.
    if (decided) kill(pid, SIGKILL);
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    fs::remove_all(data);
    if (decided) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        job.why = "the game exited with status " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        job.why = "the game was killed by signal " + std::to_string(WTERMSIG(status));
    else
        job.why = "the level was not passed";
}

void DrawProgress(int done, int total, const Job* last)
{
    if (!isatty(fileno(stderr))) return;
    int filled = total ? done * ProgressBarWidth / total : ProgressBarWidth;
    std::string what = last ? "Level" + std::to_string(last->scene) + " " + last->shape->tag : "";
    std::fprintf(stderr, "\r[%s%s] %d/%d %-16s", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(ProgressBarWidth - filled), '.').c_str(), done, total, what.c_str());
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}


std::string Relative(const std::string& path)
{
    return fs::path(path).filename().string();
}

} // namespace

// The play order lives in the main scene, as the level catalogue's `levelScenes` field.
std::vector<int> PlayOrder()
{
    std::vector<int> order;
    nlohmann::json main = Content::LoadJson("scenes/Main.json");
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "LevelsManager" && c.contains("levelScenes")) order = c["levelScenes"].get<std::vector<int>>();
        }
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    for (const auto& o : main.at("objects")) walk(o);
    return order;
}

int LevelOfScene(const std::vector<int>& order, int scene)
{
    auto it = std::find(order.begin(), order.end(), scene);
    return it == order.end() ? 0 : static_cast<int>(it - order.begin()) + 1;
}

bool ReplaySolution(const std::string& self, int scene, int level, const ScreenShape& shape, const std::string& script,
                    double& gameTime, std::string& why)
{
    Job job;
    job.scene = scene;
    job.level = level;
    job.shape = &shape;
    job.script = script;
    Replay(self, job);
    gameTime = job.gameTime;
    why = job.why;
    return job.passed;
}

int RunVerify(const std::string& self, const std::vector<std::string>& scenes, const std::vector<std::string>& shapeTags)
{
    std::vector<int> wanted;
    for (const std::string& s : scenes) {
        std::smatch m;
        if (!std::regex_match(s, m, std::regex("(?:Level)?([0-9]{1,6})"))) {
            std::fprintf(stderr, "verify: '%s' is not a level scene (Level<number> or a number)\n", s.c_str());
            return 2;
        }
        wanted.push_back(std::stoi(m[1]));
    }
    std::vector<const ScreenShape*> shapes;
    for (const std::string& tag : shapeTags) {
        auto it = std::find_if(VerifyShapes().begin(), VerifyShapes().end(), [&](const ScreenShape& s) { return tag == s.tag; });
        if (it == VerifyShapes().end()) {
            std::fprintf(stderr, "verify: '%s' is not a screen shape (4x3, 16x9 or 20x9)\n", tag.c_str());
            return 2;
        }
        shapes.push_back(&*it);
    }
    if (shapes.empty())
        for (const ScreenShape& s : VerifyShapes()) shapes.push_back(&s);

    std::vector<int> order;
    try {
        order = PlayOrder();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verify: %s\n", e.what());
        return 1;
    }

    // Every level of the play order must prove itself, and so must every stored solution.
    std::vector<int> levelScenes = wanted;
    if (wanted.empty()) {
        levelScenes = order;
        std::string folder = Content::Path("solutions");
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                std::smatch m;
                std::string name = entry.path().filename().string();
                if (std::regex_match(name, m, std::regex("Level([0-9]{1,6})(\\.[0-9x]+)?\\.input"))) levelScenes.push_back(std::stoi(m[1]));
            }
        }
    }
    std::sort(levelScenes.begin(), levelScenes.end());
    levelScenes.erase(std::unique(levelScenes.begin(), levelScenes.end()), levelScenes.end());

    std::vector<Job> jobs;
    for (int scene : levelScenes) {
        for (const ScreenShape* shape : shapes) {
            Job job;
            job.scene = scene;
            job.shape = shape;
            job.script = SolutionFor(scene, *shape);
            job.level = LevelOfScene(order, scene);
            if (job.script.empty()) {
                job.level = -1;
                job.why = "no stored solution (content/solutions/Level" + std::to_string(scene) + ".input)";
            }
            jobs.push_back(job);
        }
    }

    auto started = std::chrono::steady_clock::now();
    ChildEnvironment();
    std::atomic<size_t> next{0};
    int done = 0;
    std::mutex drawing;
    int total = static_cast<int>(jobs.size());
    DrawProgress(0, total, nullptr);
    unsigned workers = std::max(1u, std::min(UsableCores(), MaxWorkers));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                if (jobs[i].level >= 0) Replay(self, jobs[i]);
                std::lock_guard lock(drawing);
                DrawProgress(++done, total, &jobs[i]);
            }
        });
    }
    for (auto& t : pool) t.join();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int passed = 0, failed = 0;
    std::printf("%-10s %-6s %-6s %-7s %-10s %s\n", "scene", "level", "shape", "result", "game time", "solution");
    for (const Job& j : jobs) {
        std::string level = j.level > 0 ? std::to_string(j.level) : "-";
        std::string scene = "Level" + std::to_string(j.scene);
        if (j.passed) {
            ++passed;
            char time[32];
            std::snprintf(time, sizeof time, "%.2f s", j.gameTime);
            std::printf("%-10s %-6s %-6s %-7s %-10s %s\n", scene.c_str(), level.c_str(), j.shape->tag, "passed", time,
                        Relative(j.script).c_str());
        } else {
            ++failed;
            std::printf("%-10s %-6s %-6s %-7s %s\n", scene.c_str(), level.c_str(), j.shape->tag, "FAILED", j.why.c_str());
        }
    }
    std::printf("verify: %d passed, %d failed (%zu levels, %zu shapes, %.1f s on %u workers)\n", passed, failed,
                levelScenes.size(), shapes.size(), wall, workers);
    return failed == 0 ? 0 : 1;
}

} // namespace hk
