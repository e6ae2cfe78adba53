#include "engine/render/RasteriseAhead.h"

#include "engine/platform/UsableCores.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace hk::RasteriseAhead {

namespace {

constexpr unsigned MaxRasteriseThreads = 3;

struct Job {
    std::string key;
    ShapeDef def;
    float pixelsPerUnit = 1.0f;
    ShapePose pose;
    ImagePart part;
    int longestPixels = MaxShapeTexturePixels;
};

struct Finished {
    std::string key;
    ShapeImage image;
};

class Rasteriser {
public:
    ~Rasteriser()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }

    bool Ensure(Job job)
    {
        if (requested.contains(job.key)) return false;
        requested.insert(job.key);
        if (threads.empty()) {
            // The main thread's own work goes on beside at least one of them.
            const unsigned count = std::clamp(UsableCores(), 2u, MaxRasteriseThreads + 1) - 1;
            for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { Serve(); });
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
        return false;
    }

    void Collect(SDL_Renderer* renderer, SDL_Surface* target)
    {
        std::vector<Finished> taken;
        {
            std::lock_guard<std::mutex> lock(mutex);
            taken.swap(finished);
        }
        for (Finished& f : taken) {
            requested.erase(f.key);
            ShapeCache::SurfaceCache().Put(f.key, ShapeCache::SurfaceFromImage(f.image));
            // A level's start brings a batch of images at once: let each go as soon as it is
            // copied, or all of them stand beside their surfaces and SDL's coding of them.
            f.image = ShapeImage{};
            const CachedTexture& made = ShapeCache::SurfaceCache().Get(nullptr, f.key, [] { return MadeSurface{}; });
            if (renderer && target && made.surface) {
                SDL_RenderFlush(renderer);
                SDL_Rect kept{};
                SDL_GetClipRect(target, &kept);
                SDL_SetClipRect(target, nullptr);
                SDL_Rect one{0, 0, 1, 1};
                SDL_Rect corner{0, 0, 1, 1};
                SDL_BlitSurface(made.surface, &one, target, &corner);
                SDL_SetClipRect(target, &kept);
            }
        }
    }

    int Pending() const { return static_cast<int>(requested.size()); }

private:
    void Serve()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            Finished done{job.key, RasteriseShapePart(job.def, job.pixelsPerUnit, job.pose, job.part, job.longestPixels)};
            lock.lock();
            finished.push_back(std::move(done));
        }
    }

    std::unordered_set<std::string> requested; // main thread only
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::deque<Job> jobs;
    std::vector<Finished> finished;
};

Rasteriser& Shared()
{
    static Rasteriser rasteriser;
    return rasteriser;
}

} // namespace

bool Ensure(const std::string& key, const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose, ImagePart part,
            int longestPixels)
{
    if (ShapeCache::SurfaceCache().Contains(key)) return true;
    return Shared().Ensure(Job{key, def, pixelsPerUnit, pose, part, longestPixels});
}

void Collect(SDL_Renderer* renderer, SDL_Surface* target) { Shared().Collect(renderer, target); }

int Pending() { return Shared().Pending(); }

} // namespace hk::RasteriseAhead
