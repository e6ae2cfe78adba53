#include "support/RunGame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace hk::test {

std::vector<nlohmann::json> GameRun::OfKind(const std::string& kind) const
{
    std::vector<nlohmann::json> out;
    for (const auto& l : trace) {
        if (l.value("kind", "") == kind) out.push_back(l);
    }
    return out;
}

std::vector<std::string> GameRun::LogTexts() const
{
    std::vector<std::string> out;
    for (const auto& l : OfKind("log")) out.push_back(l.value("text", ""));
    return out;
}

std::string FreshFolder(const std::string& name)
{
    // One folder per test process: ctest runs tests in parallel, often with the same names.
    std::string path = std::string(HOOKLING_TEST_TMP) + "/" + name + "-" + std::to_string(::getpid());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

std::string WriteFile(const std::string& folder, const std::string& name, const std::string& text)
{
    std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
}

namespace {
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}
} // namespace

GameRun RunHookling(const std::vector<std::string>& given, const std::vector<std::string>& environment)
{
    // Tests replay exactly: the shared random generator gets a fixed seed unless a test picks one.
    std::vector<std::string> args = given;
    if (std::find(args.begin(), args.end(), "--seed") == args.end()) args.insert(args.begin(), {"--seed", "1592597077"});
    GameRun run;
    std::string errFile = std::string(HOOKLING_TEST_TMP) + "/stderr-" + std::to_string(::getpid()) + "-" +
                          std::to_string(reinterpret_cast<uintptr_t>(&run)) + ".txt";
    std::filesystem::create_directories(HOOKLING_TEST_TMP);
    // OpenMP workers of the music synthesiser sleep when idle instead of spinning (see Verify.cpp).
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=PASSIVE ";
    for (const auto& e : environment) {
        size_t equals = e.find('='); // the name stays bare: a quoted one is no assignment to the shell
        cmd += e.substr(0, equals) + '=' + Quote(e.substr(equals + 1)) + ' ';
    }
    cmd += Quote(HOOKLING_BINARY);
    for (const auto& a : args) {
        cmd += ' ';
        cmd += Quote(a);
    }
    cmd += " 2>";
    cmd += Quote(errFile);
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    int rc = pclose(pipe);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != '{') {
            if (!line.empty()) run.text.push_back(line);
            continue;
        }
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) run.trace.push_back(std::move(j));
    }
    std::ifstream err(errFile);
    std::stringstream es;
    es << err.rdbuf();
    run.stderrText = es.str();
    std::filesystem::remove(errFile);
    return run;
}

} // namespace hk::test
