// The log writes to standard error, the data folder's log file and the trace, in that order.
#include "engine/core/Log.h"

#include "engine/core/Trace.h"

#include <cstdio>
#include <string>
#include <mutex>
#include <vector>

namespace hk::Log {

namespace {

// The log file rotates: hookling.log, then hookling.log.1 ... .3, each at most this long.
constexpr long MaxFileBytes = 1L << 20;
constexpr int KeptFiles = 3;
// A line longer than this is cut: a megabyte of bad input is not worth echoing.
constexpr size_t MaxLineBytes = 2000;

struct State {
    std::mutex mutex; // worker threads may log too
    FILE* file = nullptr;
    std::string path;
    long written = 0; // bytes in the current file
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<std::pair<int, Listener>> listeners;
    int nextListener = 1;
};

State& S()
{
    static State state;
    return state;
}

const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

} // namespace

// Called with the mutex held.
void Rotate()
{
    State& s = S();
    if (s.file) std::fclose(s.file);
    for (int i = KeptFiles; i >= 1; --i) {
        std::string from = i == 1 ? s.path : s.path + "." + std::to_string(i - 1);
        std::rename(from.c_str(), (s.path + "." + std::to_string(i)).c_str());
    }
    s.file = std::fopen(s.path.c_str(), "a");
    s.written = 0;
}

void OpenFile(const std::string& path)
{
    std::lock_guard lock(S().mutex);
    State& s = S();
    if (s.file) std::fclose(s.file);
    s.path = path;
    s.file = std::fopen(path.c_str(), "a");
    s.written = s.file ? std::ftell(s.file) : 0;
    if (s.file && s.written >= MaxFileBytes) Rotate();
}

void CloseFile()
{
    std::lock_guard lock(S().mutex);
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
    S().path.clear();
}

void SetConsoleLevel(LogLevel level) { S().consoleLevel = level; }

void Write(LogLevel level, std::string_view whole)
{
    std::string cut;
    std::string_view text = whole;
    if (whole.size() > MaxLineBytes) {
        cut = std::string(whole.substr(0, MaxLineBytes)) + "... (" + std::to_string(whole.size() - MaxLineBytes) + " more bytes)";
        text = cut;
    }
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(S().mutex);
        if (level >= S().consoleLevel) {
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        }
        if (S().file) {
            int n = std::fprintf(S().file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
            std::fflush(S().file);
            S().written += n > 0 ? n : 0;
            if (S().written >= MaxFileBytes) Rotate();
        }
        for (auto& [id, listener] : S().listeners) listeners.push_back(listener);
    }
    if (Trace::Enabled()) {
        nlohmann::json fields{{"text", std::string(text)}};
        if (level != LogLevel::Info) fields["level"] = LevelName(level);
        Trace::Write("log", fields);
    }
    for (auto& listener : listeners) listener(level, text);
}

int AddListener(Listener listener)
{
    std::lock_guard lock(S().mutex);
    int id = S().nextListener++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(int id)
{
    std::lock_guard lock(S().mutex);
    std::erase_if(S().listeners, [id](const auto& entry) { return entry.first == id; });
}

} // namespace hk::Log
