#include "engine/audio/MusicDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__unix__) || defined(__APPLE__)
#include <dlfcn.h>
#endif

namespace hk::Audio {

namespace {

// FluidSynth loads a soundfont's samples in an OpenMP loop over every core; its idle workers then
// spin until the runtime puts them to sleep, most of the game's CPU time in a headless run. One
// thread for the loops of this thread leaves no workers at all. The OpenMP runtime is FluidSynth's
// to bring (or not), so it is looked up rather than linked.
void UseOneOpenMpThreadHere()
{
#if defined(__unix__) || defined(__APPLE__)
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
#endif
}

// A synthesiser's soundfont copy is thousands of small blocks; freeing them leaves glibc's arena
// holding the pages, so they are handed back explicitly.
void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

MusicDecoder::MusicDecoder() : worker([this] { Run(); }) {}

MusicDecoder::~MusicDecoder()
{
    std::deque<Job> left;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        left.swap(jobs);
    }
    wake.notify_all();
    worker.join();
    for (const Job& job : left)
        if (job.release)
            Mix_FreeMusic(job.release);
    for (Result& r : finished)
        if (r.music)
            Mix_FreeMusic(r.music);
}

MusicDecoder::Ticket MusicDecoder::Request(std::vector<uint8_t> midi)
{
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex);
        ticket = nextTicket++;
        jobs.push_back({ticket, std::move(midi)});
    }
    wake.notify_one();
    return ticket;
}

void MusicDecoder::Release(Mix_Music* music)
{
    if (!music)
        return;
    {
        std::lock_guard lock(mutex);
        jobs.push_back({0, {}, music});
    }
    wake.notify_one();
}

int MusicDecoder::Alive() const
{
    std::lock_guard lock(mutex);
    return alive;
}

std::vector<MusicDecoder::Result> MusicDecoder::TakeFinished()
{
    std::lock_guard lock(mutex);
    return std::exchange(finished, {});
}

void MusicDecoder::WaitIdle()
{
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
}

void MusicDecoder::Run()
{
    UseOneOpenMpThreadHere();
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping)
            break;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        lock.unlock();
        if (job.release) {
            Mix_FreeMusic(job.release);
            ReturnFreedMemory();
            lock.lock();
            --alive;
        }
        else {
            // SDL_mixer reads the whole file while loading and keeps nothing of it afterwards.
            SDL_RWops* rw = SDL_RWFromConstMem(job.midi.data(), int(job.midi.size()));
            Result result{job.ticket, Mix_LoadMUSType_RW(rw, MUS_MID, 1), {}};
            if (!result.music)
                result.error = Mix_GetError();
            lock.lock();
            alive += result.music ? 1 : 0;
            finished.push_back(std::move(result));
        }
        busy = false;
        if (jobs.empty())
            idle.notify_all();
    }
    busy = false;
    idle.notify_all();
}

} // namespace hk::Audio
