// MusicDecoder: turns MIDI files into SDL_mixer music on a worker thread of its own, and frees
// music there again.
//
// Each decode starts a FluidSynth synthesiser and loads the soundfont into it: 15 to 40 ms on one
// core, too long for a frame, and about 10 MB that every track keeps until it is freed. The worker
// runs FluidSynth's OpenMP loops on one thread, so that no pool of OpenMP threads is left spinning
// after each load. Freed music goes back to the system at once (glibc would keep the pages of the
// worker's arena, so a game that changes themes would grow by a synthesiser each time).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _Mix_Music;
typedef struct _Mix_Music Mix_Music;

namespace hk::Audio {

class MusicDecoder {
public:
    using Ticket = uint64_t;      // names one request; never 0
    struct Result {
        Ticket ticket = 0;
        Mix_Music* music = nullptr; // the caller's to free; null: the decode failed
        std::string error;          // why it failed
    };

    MusicDecoder();
    // Waits for the decode under way, frees every result nobody took.
    ~MusicDecoder();
    MusicDecoder(const MusicDecoder&) = delete;
    MusicDecoder& operator=(const MusicDecoder&) = delete;

    // Queues a standard MIDI file (copied) for decoding.
    Ticket Request(std::vector<uint8_t> midi);
    // Queues music to free on the worker; it must not be playing. Null is ignored.
    void Release(Mix_Music* music);
    // The decodes finished since the last call, in request order.
    std::vector<Result> TakeFinished();
    // Blocks until every request so far is finished.
    void WaitIdle();
    // Music decoded and not released yet, taken or not.
    int Alive() const;

private:
    void Run();

    struct Job {
        Ticket ticket = 0;            // 0: free `release`
        std::vector<uint8_t> midi;
        Mix_Music* release = nullptr;
    };
    mutable std::mutex mutex;
    std::condition_variable wake;   // a job was queued, or the decoder stops
    std::condition_variable idle;   // the queue ran dry
    std::deque<Job> jobs;
    std::vector<Result> finished;
    int alive = 0;
    bool busy = false;
    bool stopping = false;
    Ticket nextTicket = 1;
    std::thread worker;
};

} // namespace hk::Audio
