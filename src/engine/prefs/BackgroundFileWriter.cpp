#include "engine/prefs/BackgroundFileWriter.h"

#include <sodium.h>

#include <chrono>
#include <utility>

namespace hk {

namespace {
// At most two writes a second: a game that runs faster than real time (headless) would otherwise
// write its once-a-second saves hundreds of times a second, each with two disk flushes. In real
// time the saves are a second apart and go out as they come. What waits meanwhile is replaced by
// newer bytes; Finish and the destructor write it at once.
constexpr std::chrono::milliseconds WriteGap{500};

// The bytes may be sealed secrets; nothing of them stays in freed memory.
void Wipe(std::vector<uint8_t>& bytes)
{
    if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
}
} // namespace

BackgroundFileWriter::BackgroundFileWriter(std::filesystem::path file, std::filesystem::path backupFile)
    : path(std::move(file)), backup(std::move(backupFile)), worker([this] { Run(); })
{
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    Finish();
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void BackgroundFileWriter::Write(std::vector<uint8_t> bytes)
{
    {
        std::lock_guard lock(mutex);
        if (waiting) Wipe(*waiting);
        waiting = std::move(bytes);
    }
    wake.notify_one();
}

void BackgroundFileWriter::Cancel()
{
    std::unique_lock lock(mutex);
    if (waiting) Wipe(*waiting);
    waiting.reset();
    done.wait(lock, [this] { return !busy; });
}

void BackgroundFileWriter::Finish()
{
    std::unique_lock lock(mutex);
    ++hurry;
    wake.notify_all();
    done.wait(lock, [this] { return !busy && !waiting; });
    --hurry;
}

std::vector<FileReplaceResult> BackgroundFileWriter::TakeResults()
{
    std::lock_guard lock(mutex);
    return std::exchange(results, {});
}

void BackgroundFileWriter::Run()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextWrite = Clock::now();
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || waiting; });
        if (!waiting) break; // stopping, with nothing left to write
        if (!stopping && hurry == 0 && Clock::now() < nextWrite) {
            wake.wait_until(lock, nextWrite, [this] { return stopping || hurry > 0 || !waiting; });
            continue; // written now, cancelled or still waiting for its time: looked at again
        }
        nextWrite = Clock::now() + WriteGap;
        std::vector<uint8_t> bytes = std::move(*waiting);
        waiting.reset();
        busy = true;
        lock.unlock();
        FileReplaceResult result = ReplaceFileSafely(path, bytes, backup);
        Wipe(bytes);
        lock.lock();
        results.push_back(std::move(result));
        busy = false;
        done.notify_all();
    }
}

} // namespace hk
