#include "engine/render/SoftwareTarget.h"

#include "engine/render/RendererInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace hk {

SDL_Surface* SoftwareTarget(SDL_Renderer* renderer)
{
    if (!renderer || !IsSoftwareRenderer(renderer) || SDL_GetRenderTarget(renderer)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window) return nullptr;
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_RGB888 && s->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w != s->w || h != s->h) return nullptr;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    if (sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0 || view.w != w || view.h != h) return nullptr;
    return s;
}

SDL_Rect RendererClip(SDL_Renderer* renderer)
{
    SDL_Rect whole{};
    SDL_GetRendererOutputSize(renderer, &whole.w, &whole.h);
    if (!SDL_RenderIsClipEnabled(renderer)) return whole;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_Rect inside{};
    return SDL_IntersectRect(&clip, &whole, &inside) ? inside : SDL_Rect{0, 0, 0, 0};
}

void FillTarget(SDL_Renderer* renderer, SDL_Surface* target, const SDL_Rect& area, SDL_Color color)
{
    SDL_RenderFlush(renderer);
    const SDL_Rect whole{0, 0, target->w, target->h};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&area, &whole, &inside)) return;
    const uint32_t value = SDL_MapRGBA(target->format, color.r, color.g, color.b, color.a);
    for (int y = inside.y; y < inside.y + inside.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + inside.x;
        std::fill(row, row + inside.w, value);
    }
}

void SaveTarget(SDL_Renderer* renderer, SDL_Surface* target, std::vector<uint32_t>& pixels)
{
    SDL_RenderFlush(renderer);
    const size_t row = static_cast<size_t>(target->w);
    pixels.resize(row * static_cast<size_t>(target->h));
    for (int y = 0; y < target->h; ++y) {
        std::memcpy(pixels.data() + row * static_cast<size_t>(y), static_cast<const Uint8*>(target->pixels) + y * target->pitch, row * 4);
    }
}

void RestoreTarget(SDL_Renderer* renderer, SDL_Surface* target, const std::vector<uint32_t>& pixels)
{
    SDL_RenderFlush(renderer);
    const size_t row = static_cast<size_t>(target->w);
    if (pixels.size() != row * static_cast<size_t>(target->h)) return;
    for (int y = 0; y < target->h; ++y) {
        std::memcpy(static_cast<Uint8*>(target->pixels) + y * target->pitch, pixels.data() + row * static_cast<size_t>(y), row * 4);
    }
}

void BlitToTarget(SDL_Renderer* renderer, SDL_Surface* target, SDL_Surface* image, SDL_Point at)
{
    SDL_RenderFlush(renderer);
    // The renderer sets the surface's clip only when its own changes: leave it as found.
    SDL_Rect kept{};
    SDL_GetClipRect(target, &kept);
    SDL_Rect clip = RendererClip(renderer); // the target is the whole output
    SDL_SetClipRect(target, &clip);
    SDL_Rect dst{at.x, at.y, image->w, image->h};
    SDL_BlitSurface(image, nullptr, target, &dst);
    SDL_SetClipRect(target, &kept);
}

} // namespace hk

namespace hk {

uint64_t PictureSignature(SDL_Renderer* renderer)
{
    SDL_Surface* target = SoftwareTarget(renderer);
    if (!target) return 0;
    SDL_RenderFlush(renderer);
    // Four independent lanes of multiply and rotate: a screen is hashed in a fraction of a millisecond.
    constexpr uint64_t Prime = 0x9e3779b97f4a7c15ull;
    uint64_t lane[4] = {1, 2, 3, 4};
    const size_t rowBytes = static_cast<size_t>(target->w) * 4;
    for (int y = 0; y < target->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(target->pixels) + static_cast<size_t>(y) * static_cast<size_t>(target->pitch);
        size_t x = 0;
        for (; x + 32 <= rowBytes; x += 32) {
            for (int k = 0; k < 4; ++k) {
                uint64_t word;
                std::memcpy(&word, row + x + 8 * k, 8);
                lane[k] = ((lane[k] ^ word) * Prime);
                lane[k] ^= lane[k] >> 29;
            }
        }
        for (; x + 4 <= rowBytes; x += 4) {
            uint32_t word;
            std::memcpy(&word, row + x, 4);
            lane[0] = (lane[0] ^ word) * Prime;
        }
    }
    uint64_t h = static_cast<uint64_t>(target->w) << 32 | static_cast<uint32_t>(target->h);
    for (uint64_t l : lane) h = (h ^ l) * Prime;
    return h == 0 ? 1 : h;
}

} // namespace hk
