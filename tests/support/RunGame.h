// Runs the real hookling binary and collects its trace (integration tests).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hk::test {

struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> trace; // parsed standard output lines
    std::vector<std::string> text;     // the other standard output lines (tables, messages)
    std::string stderrText;

    std::vector<nlohmann::json> OfKind(const std::string& kind) const;
    std::vector<std::string> LogTexts() const;
};

// A fresh, empty folder under the build's test-tmp directory.
std::string FreshFolder(const std::string& name);
// Writes `text` to a file in `folder` and returns its path.
std::string WriteFile(const std::string& folder, const std::string& name, const std::string& text);
// Runs `hookling <args>` (headless and a throwaway data folder are the caller's to pass), with
// `environment` ("NAME=value") added to the test's own.
GameRun RunHookling(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

} // namespace hk::test
