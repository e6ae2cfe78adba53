#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/Polyline.h"
#include "engine/render/Shape.h"
#include "engine/render/TextCache.h"

#include <algorithm>
#include <vector>

namespace hk {

TextureCache::~TextureCache()
{
    // At process exit the renderer may be long gone: only forget here, Release() is the owner's call.
    Forget();
}

const CachedTexture& TextureCache::Get(SDL_Renderer* renderer, const std::string& key,
                                       const std::function<MadeSurface()>& make)
{
    if (renderer != owner) {
        Forget();
        owner = renderer;
    }
    auto it = entries.find(key);
    if (it != entries.end()) {
        it->second.lastUsed = frame;
        return it->second;
    }
    return Insert(renderer, key, make());
}

void TextureCache::Put(const std::string& key, MadeSurface m)
{
    if (owner || entries.contains(key)) {
        if (m.surface) SDL_FreeSurface(m.surface);
        return;
    }
    Insert(nullptr, key, m);
}

const CachedTexture& TextureCache::Insert(SDL_Renderer* renderer, const std::string& key, MadeSurface m)
{
    CachedTexture entry;
    entry.lastUsed = frame;
    ++made;
    if (m.surface) {
        entry.width = m.surface->w;
        entry.height = m.surface->h;
        entry.size = m.size;
        bytes += static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height) * 4;
        if (!renderer) {
            SDL_SetSurfaceBlendMode(m.surface, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceRLE(m.surface, 1);
            entry.surface = m.surface;
            return entries.emplace(key, entry).first->second;
        }
        entry.texture = SDL_CreateTextureFromSurface(renderer, m.surface);
        if (!entry.texture) {
            Log::Error(std::string("Texture could not be made: ") + SDL_GetError());
        } else {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
        SDL_FreeSurface(m.surface);
    }
    return entries.emplace(key, entry).first->second;
}

void TextureCache::Touch(const std::string& key)
{
    if (auto it = entries.find(key); it != entries.end()) it->second.lastUsed = frame;
}

void TextureCache::EndFrame(uint64_t maxIdleFrames)
{
    const uint64_t justEnded = frame++;
    if (frame % SweepEveryFrames == 0 || maxIdleFrames < SweepEveryFrames) {
        std::vector<std::string> idle;
        for (const auto& [key, e] : entries) {
            if (frame - e.lastUsed > maxIdleFrames) idle.push_back(key);
        }
        for (const std::string& key : idle) Evict(key);
    }
    if (bytes <= budget) return;
    std::vector<std::pair<uint64_t, const std::string*>> byAge;
    for (const auto& [key, e] : entries) {
        if (e.lastUsed < justEnded) byAge.emplace_back(e.lastUsed, &key);
    }
    std::sort(byAge.begin(), byAge.end());
    std::vector<std::string> victims;
    size_t freed = 0;
    const size_t target = budget / 4 * 3;
    for (const auto& [used, key] : byAge) {
        if (bytes - freed <= target) break;
        const CachedTexture& e = entries.at(*key);
        freed += static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4;
        victims.push_back(*key);
    }
    for (const std::string& key : victims) Evict(key);
}

void TextureCache::Evict(const std::string& key)
{
    auto it = entries.find(key);
    if (it == entries.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    if (it->second.surface) SDL_FreeSurface(it->second.surface);
    bytes -= static_cast<size_t>(it->second.width) * static_cast<size_t>(it->second.height) * 4;
    entries.erase(it);
}

void TextureCache::Release()
{
    for (auto& [key, e] : entries) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
    Forget();
}

void TextureCache::Forget()
{
    // Surfaces are the cache's own; textures went with their renderer.
    for (auto& [key, e] : entries) {
        if (e.surface) SDL_FreeSurface(e.surface);
    }
    entries.clear();
    owner = nullptr;
    bytes = 0;
}

void ReleaseRenderCaches()
{
    ShapeCache::Cache().Release();
    ShapeCache::SurfaceCache().Release();
    TextCache::Cache().Release();
    ReleasePolylineCanvas();
}

} // namespace hk
