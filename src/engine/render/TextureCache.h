// TextureCache: textures made once per key and kept while they are drawn; the shape and text caches
// are built on it.
//
// Hazard: textures belong to one SDL_Renderer. Call Release() (or ReleaseRenderCaches()) while that
// renderer is still alive, before Platform::Shutdown or SDL_DestroyRenderer. A cache that is asked
// for a texture of another renderer forgets (does not destroy) what it held, since a renderer
// destroys its own textures when it goes.
#pragma once

#include "engine/core/Math.h"

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace hk {

struct CachedTexture {
    SDL_Texture* texture = nullptr; // nullptr when making it failed (empty text): never retried while kept
    SDL_Surface* surface = nullptr; // instead of a texture in a cache asked without a renderer: the
                                    // pixels, run-length coded for blitting straight to the screen
    int width = 0;                  // pixels
    int height = 0;
    Vec2 size;                      // the area the texture covers, in the maker's units (world units, pixels)
    uint64_t lastUsed = 0;          // frame of the cache's own clock
};

// What a maker hands back: a surface the cache turns into a texture and frees, and the covered size.
struct MadeSurface {
    SDL_Surface* surface = nullptr;
    Vec2 size;
};

class TextureCache {
public:
    // Entries not drawn for this many frames are freed by EndFrame.
    static constexpr uint64_t DefaultMaxIdleFrames = 600; // 10 s at 60 frames per second
    static constexpr uint64_t SweepEveryFrames = 60;      // idle entries are looked for once a second
    // Past this many bytes of pixels the least recently drawn entries go first, down to three quarters.
    static constexpr size_t DefaultBudgetBytes = size_t{96} << 20;

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for `key`, made by `make` on first use. Never null; its texture may be. Without
    // a renderer the entry keeps its surface instead (a cache is asked with or without, not both).
    const CachedTexture& Get(SDL_Renderer* renderer, const std::string& key, const std::function<MadeSurface()>& make);
    bool Contains(const std::string& key) const { return entries.contains(key); }
    // Keeps `made` under `key` as if made by Get's maker (a cache asked without a renderer only);
    // an entry already there stays and `made` is freed.
    void Put(const std::string& key, MadeSurface made);
    // Counts `key` as drawn this frame, if it is kept.
    void Touch(const std::string& key);

    // Advances the cache's clock; now and then frees entries idle for longer than `maxIdleFrames`,
    // and at once the least recently drawn ones when the pixels pass the budget. Entries drawn in
    // the frame just ended are always kept.
    void EndFrame(uint64_t maxIdleFrames = DefaultMaxIdleFrames);
    void SetBudget(size_t maxBytes) { budget = maxBytes; }
    size_t Bytes() const { return bytes; }
    // Destroys every texture; the renderer they belong to must still be alive.
    void Release();

    int Count() const { return static_cast<int>(entries.size()); }
    // How many textures were made since the start (tests check that drawing does not remake them).
    int MadeCount() const { return made; }

private:
    const CachedTexture& Insert(SDL_Renderer* renderer, const std::string& key, MadeSurface m);
    void Forget();
    void Evict(const std::string& key);

    std::unordered_map<std::string, CachedTexture> entries;
    SDL_Renderer* owner = nullptr;
    uint64_t frame = 0;
    int made = 0;
    size_t bytes = 0;
    size_t budget = DefaultBudgetBytes;
};

// Releases the shared shape and text caches. Call before the renderer is destroyed.
void ReleaseRenderCaches();

} // namespace hk
