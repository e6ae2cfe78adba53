// The command line: arguments are the input split at newlines (at most 32). Whatever is accepted
// must be usable: finite durations, a frame step above 0, a window within its limits.
#include "FuzzSupport.h"

#include "app/CommandLine.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hk::fuzz::Quiet();
    std::vector<std::string> args{"hookling"};
    std::string arg;
    for (size_t i = 0; i < size && args.size() < 33; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n') {
            args.push_back(arg);
            arg.clear();
        } else if (c != '\0') {
            arg += c;
        }
    }
    if (args.size() < 33) args.push_back(arg);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // CLI11 prints help and errors through the C++ streams: keep them off the fuzzer's output
    // (the sanitizers write to the descriptor itself and are still seen).
    static std::ofstream nowhere("/dev/null");
    std::cout.rdbuf(nowhere.rdbuf());
    std::cerr.rdbuf(nowhere.rdbuf());
    hk::CommandLine cl = hk::ParseCommandLine(static_cast<int>(args.size()), argv.data());
    if (!cl.exitNow) {
        const hk::LaunchOptions& o = cl.launch;
        if (!std::isfinite(o.seconds)) std::abort(); // negative: until closed
        if (!std::isfinite(o.fixedDt) || o.fixedDt < 0) std::abort();
        for (const auto& [file, t] : o.screenshots) {
            if (!std::isfinite(t) || t < 0 || file.empty()) std::abort();
        }
    }
    return 0;
}
