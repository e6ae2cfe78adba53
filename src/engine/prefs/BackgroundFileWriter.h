// BackgroundFileWriter: replaces one file safely (ReplaceFileSafely) on a worker thread of its own.
//
// A durable replace waits for the disk twice (the file, then its folder): 1 to 15 ms, which a
// save once a second would take out of a frame. Bytes handed over while a write is under way wait
// for it; newer bytes replace older ones still waiting, so the file always ends with the latest.
// Writes start at least half a second apart (Finish and the destructor write at once).
#pragma once

#include "engine/prefs/SafeFile.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace hk {

class BackgroundFileWriter {
public:
    BackgroundFileWriter(std::filesystem::path path, std::filesystem::path backup);
    // Writes the bytes still waiting, then stops.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Queues the file's next content, replacing content queued and not yet begun.
    void Write(std::vector<uint8_t> bytes);
    // Drops content not yet begun and waits for the write under way (a write in the caller's own
    // thread follows).
    void Cancel();
    // Waits until everything queued is written.
    void Finish();
    // The results of the writes finished since the last call, oldest first.
    std::vector<FileReplaceResult> TakeResults();

private:
    void Run();

    const std::filesystem::path path;
    const std::filesystem::path backup;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::optional<std::vector<uint8_t>> waiting;
    std::vector<FileReplaceResult> results;
    bool busy = false;
    bool stopping = false;
    int hurry = 0; // callers of Finish waiting: what waits is written without its gap
    std::thread worker;
};

} // namespace hk
