// Render benchmark: a busy level's worth of drawing (300 sprites, 10 lines) at 1280x720 with the
// software renderer, with and without the screen filter. Targets: under 4 ms a frame without
// the filter, under 8 ms with it.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenFilter.h"
#include "engine/render/SpriteRenderer.h"

#include "bench/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int Sprites = 300;
constexpr int Lines = 10;
constexpr int LinePoints = 24;
constexpr int TurningEvery = 10;   // one sprite in ten turns every frame, like bodies in flight
constexpr float TurnPerFrame = 1.5f; // degrees: 90 degrees a second at 60 frames a second

struct Bench {
    hk::World world;
    hk::RenderSystem render;
    hk::ScreenFilter* filter = nullptr;
    std::vector<hk::SpriteRenderer*> sprites;
    std::vector<hk::SpriteRenderer*> turning;
    std::vector<hk::LineRenderer*> lines;

    Bench()
    {
        hk::Scene& s = world.CreateScene("Bench");
        auto& camObject = s.CreateObject("Main Camera");
        camObject.tag = "MainCamera";
        auto* cam = camObject.AddComponent<hk::Camera>();
        cam->orthographicSize = 7.0f;
        filter = camObject.AddComponent<hk::ScreenFilter>();
        filter->SetEnabled(false);
        const hk::ShapeKind kinds[] = {hk::ShapeKind::Circle, hk::ShapeKind::RoundedBox, hk::ShapeKind::Box,
                                       hk::ShapeKind::Capsule, hk::ShapeKind::Star, hk::ShapeKind::Candy};
        for (int i = 0; i < Sprites; ++i) {
            auto& o = s.CreateObject("Sprite" + std::to_string(i));
            o.transform.localPosition = {-11.0f + static_cast<float>((i * 37) % 220) / 10.0f,
                                         -6.5f + static_cast<float>((i * 53) % 130) / 10.0f};
            o.transform.localRotation = static_cast<float>((i * 29) % 360);
            auto* sr = o.AddComponent<hk::SpriteRenderer>();
            sr->shape = kinds[i % 6];
            float size = 0.5f + static_cast<float>(i % 5) * 0.25f;
            sr->size = {size * (sr->shape == hk::ShapeKind::Candy ? 2.0f : 1.0f), size};
            sr->cornerRadius = 0.15f;
            sr->fill = hk::Color::Hex(0x40a040u + static_cast<uint32_t>(i % 7) * 0x101020u);
            sr->outline = hk::Color::Hex(0x203020);
            sr->outlineWidth = 0.05f;
            sr->accent = hk::Color::Hex(0xffd23f);
            sprites.push_back(sr);
            if (i % TurningEvery == 0) turning.push_back(sr);
        }
        for (int l = 0; l < Lines; ++l) {
            auto& o = s.CreateObject("Line" + std::to_string(l));
            auto* lr = o.AddComponent<hk::LineRenderer>();
            lr->width = 0.08f;
            lr->roundCaps = true;
            lr->startColor = hk::Color::Hex(0xf2e3c6);
            lr->endColor = hk::Color::Hex(0xa8916b);
            lines.push_back(lr);
        }
    }
    ~Bench() { render.ReleaseResources(); }

    void Animate(int frame)
    {
        for (hk::SpriteRenderer* s : turning) s->transform().localRotation += TurnPerFrame;
        for (size_t l = 0; l < lines.size(); ++l) {
            std::vector<hk::Vec2> pts;
            for (int p = 0; p < LinePoints; ++p) {
                float x = -10.0f + static_cast<float>(p) * 0.8f;
                pts.push_back({x, -5.0f + static_cast<float>(l) + 0.5f * std::sin(x + static_cast<float>(frame) * 0.1f)});
            }
            lines[l]->SetPositions(std::move(pts));
        }
    }

    void Frame(int frame)
    {
        SDL_Renderer* r = hk::Platform::Renderer();
        Animate(frame);
        render.RenderFrame(r, 1.0f);
        SDL_RenderFlush(r);
    }
};

void RunFrames(benchmark::State& state, bool filtered, bool sprites = true, bool lines = true)
{
    if (!hk::bench::OpenHeadlessWindow(Width, Height)) {
        state.SkipWithError("no renderer");
        return;
    }
    Bench bench;
    bench.filter->SetEnabled(filtered);
    for (auto* sr : bench.sprites) sr->SetEnabled(sprites);
    for (auto* lr : bench.lines) lr->SetEnabled(lines);
    int frame = 0;
    // Warm the caches first: the steady state is what a level plays at.
    for (int i = 0; i < 200; ++i) bench.Frame(frame++);
    for (auto _ : state) bench.Frame(frame++);
    state.counters["drawn"] = bench.render.LastFrame().drawn;
}

void BM_Render300SpritesAnd10Lines(benchmark::State& state) { RunFrames(state, false); }
void BM_Render300SpritesAnd10LinesFiltered(benchmark::State& state) { RunFrames(state, true); }
// The two halves of the unfiltered frame on their own, to tell where its time goes.
void BM_RenderSpritesOnly(benchmark::State& state) { RunFrames(state, false, true, false); }
void BM_RenderLinesOnly(benchmark::State& state) { RunFrames(state, false, false, true); }
// What every frame costs before anything is drawn: the clear.
void BM_RenderNothing(benchmark::State& state) { RunFrames(state, false, false, false); }

} // namespace

BENCHMARK(BM_Render300SpritesAnd10Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Render300SpritesAnd10LinesFiltered)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderSpritesOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderLinesOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderNothing)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
