#include "engine/render/ScreenFilterPass.h"

#include "engine/core/Log.h"
#include "engine/platform/UsableCores.h"
#include "engine/render/RendererInfo.h"
#include "engine/render/SoftwareTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace hk {

namespace {

constexpr int MeshColumns = 40;
constexpr int MeshRows = 26;
constexpr int GrainTextureSize = 256;
constexpr int GrainTableSize = 1 << 17;  // the software grain repeats after this many pixels
constexpr float ReferenceHeight = 720.0f; // chromatic aberration is given in pixels at this height
constexpr float EdgeSoftPixels = 1.5f;    // the tube's rim fades over this many pixels
constexpr int FullShade = 256;

// The chromatic split as a fraction of the half width.
float Aberration(const ScreenFilterSettings& s, int w, int h)
{
    float px = s.chromaticAberration * static_cast<float>(h) / ReferenceHeight;
    return px / (static_cast<float>(w) * 0.5f);
}

// How much of output pixel (reading source point s) lies on the tube, 0..1.
float TubeCoverage(Vec2 s, int w, int h)
{
    float outX = (std::abs(s.x) - 1.0f) * static_cast<float>(w) * 0.5f;
    float outY = (std::abs(s.y) - 1.0f) * static_cast<float>(h) * 0.5f;
    return std::clamp(0.5f - std::max(outX, outY) / EdgeSoftPixels, 0.0f, 1.0f);
}

// Runs `band(y0, y1)` over rows 0..h split in bands over up to four cores. The filter's tables are
// worked out per pixel from the settings alone (some 60 ms on one core for a 1280x720 window, in
// the first frame a window shows), so the bands give the same tables as one pass.
template <typename Band>
void FilterRowBands(int h, const Band& band)
{
    constexpr unsigned MaxThreads = 4;
    const unsigned threads = std::clamp(std::min(UsableCores(), MaxThreads), 1u, static_cast<unsigned>(std::max(h, 1)));
    std::vector<std::thread> helpers;
    const int per = (h + static_cast<int>(threads) - 1) / static_cast<int>(threads);
    for (unsigned t = 1; t < threads; ++t) {
        const int y0 = static_cast<int>(t) * per;
        if (y0 < h) helpers.emplace_back([&band, y0, y1 = std::min(h, y0 + per)] { band(y0, y1); });
    }
    band(0, std::min(h, per));
    for (std::thread& t : helpers) t.join();
}

// One output row from its gathered source pixels (red, green and blue already read from their
// own places): shade, add grain, clamp. Off the tube (shade 0) stays black. Kept free of
// branches and gathers so that it runs eight pixels at a time where the processor can.
[[gnu::target_clones("avx2", "default"), gnu::optimize("tree-vectorize")]]
void ShadeRow(uint32_t* __restrict out, const uint32_t* __restrict gathered, const uint16_t* __restrict shades,
              const int16_t* __restrict grain, int rowGain, int w)
{
    constexpr int GainShift = 16; // FullShade * FullShade
    static_assert(FullShade * FullShade == 1 << GainShift);
    for (int x = 0; x < w; ++x) {
        const int k = shades[x];
        const int gain = k * rowGain; // 16.16 fixed point
        const int grainValue = grain[x];
        const uint32_t p = gathered[x];
        const int red = ((static_cast<int>((p >> 16) & 0xff) * gain) >> GainShift) + grainValue;
        const int green = ((static_cast<int>((p >> 8) & 0xff) * gain) >> GainShift) + grainValue;
        const int blue = ((static_cast<int>(p & 0xff) * gain) >> GainShift) + grainValue;
        const uint32_t lit = 0xff000000u | (static_cast<uint32_t>(std::clamp(red, 0, 255)) << 16) |
                             (static_cast<uint32_t>(std::clamp(green, 0, 255)) << 8) | static_cast<uint32_t>(std::clamp(blue, 0, 255));
        out[x] = k != 0 ? lit : 0xff000000u;
    }
}

uint32_t NewSeed()
{
    static std::mt19937 gen(0x5eedu);
    return gen();
}

} // namespace

ScreenFilterPass::~ScreenFilterPass()
{
    // The renderer may be gone at exit: Release() is the owner's call; only forget here.
    frame = overlay = grain = output = nullptr;
}

void ScreenFilterPass::Release()
{
    for (SDL_Texture** t : {&frame, &overlay, &grain, &output}) {
        if (*t) SDL_DestroyTexture(*t);
        *t = nullptr;
    }
    prepared = false;
    owner = nullptr;
    width = height = 0;
}

bool ScreenFilterPass::Begin(SDL_Renderer* r, int w, int h, bool clear)
{
    if (w <= 0 || h <= 0) return false;
    if (r != owner) {
        // Textures of a renderer that is gone went with it.
        frame = overlay = grain = output = nullptr;
        prepared = false;
        owner = r;
    }
    direct = SoftwareTarget(r);
    if (direct && direct->w == w && direct->h == h) {
        // The software renderer draws where the filter can read and write: no frame texture.
        if (w != width || h != height) {
            Release();
            owner = r;
            width = w;
            height = h;
        }
        if (clear) FillTarget(r, direct, {0, 0, w, h}, {0, 0, 0, 255});
        return true;
    }
    direct = nullptr;
    if (!SDL_RenderTargetSupported(r)) return false;
    if (!frame || w != width || h != height) {
        Release();
        owner = r;
        frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame) {
            Log::Error(std::string("Screen filter: no frame texture: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
        width = w;
        height = h;
    }
    if (SDL_SetRenderTarget(r, frame) != 0) return false;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return true;
}

void ScreenFilterPass::End(SDL_Renderer* r, const ScreenFilterSettings& s, double time, bool holdNoise)
{
    const bool hold = holdNoise && frameCount > 0;
    ++frameCount;
    bool software = IsSoftwareRenderer(r);
    if (!prepared || !(preparedFor == s)) Prepare(r, s, software);
    // Drawn from the same sequence at the same point as ever, so that pictures stay as they were.
    const bool grained = software || (grain && s.noise > 0.0f);
    if (!hold) {
        lastSeed = grained ? NewSeed() : 0;
        lastTime = time;
    }
    if (software) {
        EndSoftware(r, s, lastTime, lastSeed);
    } else {
        EndAccelerated(r, s, lastTime, lastSeed);
    }
}

void ScreenFilterPass::Prepare(SDL_Renderer* r, const ScreenFilterSettings& s, bool software)
{
    const int w = width, h = height;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    shade.assign(n, 0);
    FilterRowBands(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float scan = ScreenFilterMath::ScanlineFactor(s, static_cast<float>(y), h);
            for (int x = 0; x < w; ++x) {
                Vec2 c{(x + 0.5f) / w * 2.0f - 1.0f, (y + 0.5f) / h * 2.0f - 1.0f};
                float cover = TubeCoverage(ScreenFilterMath::Warp(s.curvature, c), w, h);
                float v = ScreenFilterMath::ShadeWithScanline(s, scan, static_cast<float>(x), static_cast<float>(y), w, h) * cover;
                shade[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    static_cast<uint16_t>(std::lround(v * FullShade));
            }
        }
    });
    const float split = Aberration(s, w, h);

    if (software) {
        readGreen.assign(n, 0); // off the tube: reads pixel 0, drawn black by its zero shade
        redShift.assign(n, 0);
        blueShift.assign(n, 0);
        auto index = [w, h](Vec2 src) -> int32_t {
            int sx = static_cast<int>(std::floor((src.x + 1.0f) * 0.5f * w));
            int sy = static_cast<int>(std::floor((src.y + 1.0f) * 0.5f * h));
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) return -1;
            return sy * w + sx;
        };
        // Red and blue read a few pixels from green: small offsets keep the per-frame reads short.
        auto shift = [](int32_t from, int32_t to) -> int16_t {
            if (from < 0 || to < 0) return 0;
            int32_t d = to - from;
            return d >= INT16_MIN && d <= INT16_MAX ? static_cast<int16_t>(d) : int16_t{0};
        };
        FilterRowBands(h, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                for (int x = 0; x < w; ++x) {
                    size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                    if (shade[i] == 0) continue;
                    Vec2 c{(x + 0.5f) / w * 2.0f - 1.0f, (y + 0.5f) / h * 2.0f - 1.0f};
                    Vec2 src = ScreenFilterMath::Warp(s.curvature, c);
                    const int32_t at = index(src);
                    if (at < 0) {
                        shade[i] = 0;
                        continue;
                    }
                    readGreen[i] = at;
                    redShift[i] = shift(readGreen[i], index(src * (1.0f + split)));
                    blueShift[i] = shift(readGreen[i], index(src * (1.0f - split)));
                }
            }
        });
        // The table runs on by a row past its end, repeating its start, so a row never wraps.
        grainTable.resize(GrainTableSize + static_cast<size_t>(w));
        std::mt19937 gen(NewSeed());
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (size_t i = 0; i < GrainTableSize; ++i) grainTable[i] = static_cast<int16_t>(std::lround(u(gen) * s.noise * 255.0f));
        std::copy_n(grainTable.begin(), w, grainTable.begin() + GrainTableSize);
        gathered.assign(static_cast<size_t>(w), 0);
        source.assign(n, 0);
        if (output) SDL_DestroyTexture(output);
        output = nullptr; // made on first use: the direct path has no need of it
    } else {
        // Grid over the source; each vertex placed where the warped picture shows that point.
        mesh.clear();
        meshSource.clear();
        meshIndices.clear();
        for (int j = 0; j <= MeshRows; ++j) {
            for (int i = 0; i <= MeshColumns; ++i) {
                Vec2 src{static_cast<float>(i) / MeshColumns * 2.0f - 1.0f, static_cast<float>(j) / MeshRows * 2.0f - 1.0f};
                Vec2 out = ScreenFilterMath::Unwarp(s.curvature, src);
                mesh.push_back({{(out.x + 1.0f) * 0.5f * w, (out.y + 1.0f) * 0.5f * h}, {255, 255, 255, 255}, {0, 0}});
                meshSource.push_back(src);
            }
        }
        for (int j = 0; j < MeshRows; ++j) {
            for (int i = 0; i < MeshColumns; ++i) {
                int a = j * (MeshColumns + 1) + i;
                meshIndices.insert(meshIndices.end(), {a, a + 1, a + MeshColumns + 2, a, a + MeshColumns + 2, a + MeshColumns + 1});
            }
        }
        if (overlay) SDL_DestroyTexture(overlay);
        overlay = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (overlay) {
            std::vector<uint32_t> px(n);
            for (size_t i = 0; i < n; ++i) {
                uint32_t v = std::min<uint32_t>(shade[i], 255u);
                px[i] = 0xff000000u | (v << 16) | (v << 8) | v;
            }
            SDL_UpdateTexture(overlay, nullptr, px.data(), w * 4);
            SDL_SetTextureBlendMode(overlay, SDL_BLENDMODE_MOD);
        }
        if (!grain) {
            grain = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, GrainTextureSize, GrainTextureSize);
            if (grain) {
                std::vector<uint32_t> px(static_cast<size_t>(GrainTextureSize) * GrainTextureSize);
                std::mt19937 gen(NewSeed());
                std::uniform_int_distribution<uint32_t> u(0, 255);
                for (uint32_t& p : px) {
                    uint32_t v = u(gen);
                    p = 0xff000000u | (v << 16) | (v << 8) | v;
                }
                SDL_UpdateTexture(grain, nullptr, px.data(), GrainTextureSize * 4);
                SDL_SetTextureBlendMode(grain, SDL_BLENDMODE_ADD);
            }
        }
    }
    preparedFor = s;
    prepared = true;
}

void ScreenFilterPass::EndSoftware(SDL_Renderer* r, const ScreenFilterSettings& s, double time, uint32_t seed)
{
    const int w = width, h = height;
    void* pixels = nullptr;
    int pitch = 0;
    if (direct) {
        SDL_RenderFlush(r);
        pixels = direct->pixels;
        pitch = direct->pitch;
        for (int y = 0; y < h; ++y) {
            std::memcpy(source.data() + static_cast<size_t>(y) * static_cast<size_t>(w), static_cast<Uint8*>(pixels) + y * pitch,
                        static_cast<size_t>(w) * 4);
        }
    } else {
        if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, source.data(), w * 4) != 0) {
            Log::Error(std::string("Screen filter: cannot read the frame: ") + SDL_GetError());
        }
        SDL_SetRenderTarget(r, nullptr);
        if (!output) output = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!output) return;
        SDL_SetTextureBlendMode(output, SDL_BLENDMODE_NONE);
        if (SDL_LockTexture(output, nullptr, &pixels, &pitch) != 0) return;
    }

    const uint32_t grainStart = seed % GrainTableSize;
    const uint32_t grainMask = GrainTableSize - 1;
    // Local pointers: the compiler cannot tell the output rows from the tables otherwise.
    const uint32_t* __restrict src = source.data();
    const int32_t* __restrict green = readGreen.data();
    const int16_t* __restrict redAt = redShift.data();
    const int16_t* __restrict blueAt = blueShift.data();
    uint32_t* __restrict row = gathered.data();
    for (int y = 0; y < h; ++y) {
        // The band brightens whole rows: fold it into one factor per row.
        const int rowGain = static_cast<int>(std::lround((1.0f + ScreenFilterMath::Band(s, static_cast<float>(y), h, time)) * FullShade));
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(pixels) + y * pitch);
        const size_t first = static_cast<size_t>(y) * static_cast<size_t>(w);
        // The reads through the warp, apart from the arithmetic so that the latter vectorises.
        for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
            const size_t i = first + x;
            const int32_t g = green[i];
            row[x] = (src[g + redAt[i]] & 0xff0000u) | (src[g] & 0xff00u) | (src[g + blueAt[i]] & 0xffu);
        }
        ShadeRow(out, row, shade.data() + first, grainTable.data() + ((grainStart + first) & grainMask), rowGain, w);
    }
    if (direct) return;
    SDL_UnlockTexture(output);
    SDL_RenderCopy(r, output, nullptr, nullptr);
}

void ScreenFilterPass::EndAccelerated(SDL_Renderer* r, const ScreenFilterSettings& s, double time, uint32_t seed)
{
    const int w = width, h = height;
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);

    // Red, green and blue from slightly different places: red spread outwards, blue inwards.
    const float split = Aberration(s, w, h);
    struct Pass {
        SDL_Color tint;
        float scale;
        SDL_BlendMode blend;
    };
    const Pass passes[3] = {{{255, 0, 0, 255}, 1.0f + split, SDL_BLENDMODE_NONE},
                            {{0, 255, 0, 255}, 1.0f, SDL_BLENDMODE_ADD},
                            {{0, 0, 255, 255}, 1.0f - split, SDL_BLENDMODE_ADD}};
    SDL_SetTextureColorMod(frame, 255, 255, 255);
    SDL_SetTextureAlphaMod(frame, 255);
    for (const Pass& p : passes) {
        for (size_t i = 0; i < mesh.size(); ++i) {
            Vec2 src = meshSource[i] * p.scale;
            mesh[i].color = p.tint;
            mesh[i].tex_coord = {std::clamp((src.x + 1.0f) * 0.5f, 0.0f, 1.0f), std::clamp((src.y + 1.0f) * 0.5f, 0.0f, 1.0f)};
        }
        SDL_SetTextureBlendMode(frame, p.blend);
        SDL_RenderGeometry(r, frame, mesh.data(), static_cast<int>(mesh.size()), meshIndices.data(), static_cast<int>(meshIndices.size()));
    }
    if (overlay) SDL_RenderCopy(r, overlay, nullptr, nullptr);

    if (grain && s.noise > 0.0f) {
        SDL_SetTextureAlphaMod(grain, static_cast<Uint8>(std::lround(std::clamp(s.noise, 0.0f, 1.0f) * 255.0f)));
        int ox = -static_cast<int>(seed % GrainTextureSize), oy = -static_cast<int>((seed >> 8) % GrainTextureSize);
        for (int y = oy; y < h; y += GrainTextureSize) {
            for (int x = ox; x < w; x += GrainTextureSize) {
                SDL_Rect dst{x, y, GrainTextureSize, GrainTextureSize};
                SDL_RenderCopy(r, grain, nullptr, &dst);
            }
        }
    }

    if (s.staticBand > 0.0f) {
        // The band as a strip of rows, each with its brightness as added white.
        constexpr int BandRows = 24;
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        for (int k = 0; k <= BandRows; ++k) {
            float y = static_cast<float>(k) / BandRows * static_cast<float>(h);
            Uint8 a = static_cast<Uint8>(std::lround(std::clamp(ScreenFilterMath::Band(s, y, h, time), 0.0f, 1.0f) * 255.0f));
            v.push_back({{0.0f, y}, {255, 255, 255, a}, {0, 0}});
            v.push_back({{static_cast<float>(w), y}, {255, 255, 255, a}, {0, 0}});
            if (k > 0) {
                int b = 2 * k;
                idx.insert(idx.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
            }
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
        SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

} // namespace hk
