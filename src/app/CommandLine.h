// The command line of `hookling`: play options and the `verify` and `icon` subcommands.
#pragma once

#include "engine/platform/LaunchOptions.h"

#include <string>
#include <vector>

namespace hk {

struct CommandLine {
    LaunchOptions launch;
    bool verify = false;
    std::vector<std::string> verifyScenes;
    std::vector<std::string> verifyShapes; // tags of VerifyShapes(); empty: all
    bool icon = false; // `hookling icon FILE --size N`
    std::string iconPath;
    int iconSize = 256;
    bool exitNow = false; // --help or --version were answered
    int exitStatus = 0;
};

// Parses argv. A bad command line sets exitNow with status 2 and prints what is wrong.
CommandLine ParseCommandLine(int argc, char** argv);

} // namespace hk
