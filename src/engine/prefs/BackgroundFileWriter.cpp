#include "engine/prefs/BackgroundFileWriter.h"

#include <sodium.h>

#include <utility>

namespace hk {

namespace {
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
    done.wait(lock, [this] { return !busy && !waiting; });
}

std::vector<FileReplaceResult> BackgroundFileWriter::TakeResults()
{
    std::lock_guard lock(mutex);
    return std::exchange(results, {});
}

void BackgroundFileWriter::Run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || waiting; });
        if (!waiting) break; // stopping, with nothing left to write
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
