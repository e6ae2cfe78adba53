#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Polyline.h"
#include "engine/render/RasteriseAhead.h"
#include "engine/render/Renderable.h"
#include "engine/render/Screen.h"
#include "engine/render/Shape.h"
#include "engine/render/RendererInfo.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/TextCache.h"

#include <algorithm>
#include <cmath>

namespace hk {

namespace {

RenderSystem* current = nullptr;

// Whole pixels the viewport covers, so neighbouring viewports neither overlap nor gap.
SDL_Rect PixelClip(const Rect& px)
{
    int x0 = static_cast<int>(std::lround(px.x)), y0 = static_cast<int>(std::lround(px.y));
    int x1 = static_cast<int>(std::lround(px.x + px.width)), y1 = static_cast<int>(std::lround(px.y + px.height));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void FillRect(SDL_Renderer* r, const Rect& px, Color c)
{
    SDL_Color s = ToSDL(c);
    if (SDL_Surface* target = SoftwareTarget(r)) {
        FillTarget(r, target, PixelClip(px), s);
        return;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
    SDL_FRect f{px.x, px.y, px.width, px.height};
    SDL_RenderFillRectF(r, &f);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

} // namespace

RenderSystem::RenderSystem() { current = this; }

RenderSystem::~RenderSystem()
{
    // Systems go before the platform shuts the renderer down: free while it is alive.
    if (Platform::Renderer()) ReleaseResources();
    if (current == this) current = nullptr;
}

RenderSystem* RenderSystem::Current() { return current; }

void RenderSystem::ReleaseResources()
{
    filterPass.Release();
    ReleaseRenderCaches();
}

void RenderSystem::Render(float alpha)
{
    if (SDL_Renderer* r = Platform::Renderer()) RenderFrame(r, alpha);
}

void RenderSystem::RenderFrame(SDL_Renderer* r, float alpha)
{
    stats = {};
    restoredLastFrame = 0;
    noiseMoved = false;
    skippedLastFrame = false;
    const int w = Screen::Width(), h = Screen::Height();
    ScreenFilter* filter = ScreenFilter::Active();

    cameras = Camera::AllCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Bars show only where no camera clears the screen: a full-screen clear makes filling them waste.
    const bool covered = std::any_of(cameras.begin(), cameras.end(), [w, h](const Camera* c) {
        SDL_Rect clip = PixelClip(c->PixelRect());
        return c->clearFlags == CameraClear::SolidColor && clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= w && clip.y + clip.h >= h;
    });

    // One order for every camera.
    sorted = Renderable::All();
    std::sort(sorted.begin(), sorted.end(), [](const Renderable* a, const Renderable* b) { return DrawsBefore(*a, *b); });

    if (!ReadyToDraw(r, alpha)) {
        skippedLastFrame = true;
        return;
    }
    // Every pixel is covered below (bars, or a camera clearing the whole screen): no clear first.
    bool filtered = filter && filterPass.Begin(r, w, h, false);
    stats.filtered = filtered;

    const bool software = IsSoftwareRenderer(r);
    SDL_Surface* target = software ? SoftwareTarget(r) : nullptr;
    // The backdrop is kept for the first camera that draws anything; those before it only clear.
    size_t first = 0;
    for (; first < cameras.size(); ++first) {
        const Camera* c = cameras[first];
        SDL_Rect clip = PixelClip(c->PixelRect());
        if (clip.w > 0 && clip.h > 0 && std::any_of(sorted.begin(), sorted.end(), [c](const Renderable* item) {
                return c->cullingMask.Contains(item->gameObject().Layer());
            })) {
            break;
        }
    }
    BackdropPlan plan;
    if (target && first < cameras.size()) {
        plan = PlanBackdrop(r, target, first, covered, alpha);
    } else {
        backdrop.signatures.clear();
        lastSignatures.clear();
    }
    if (plan.restore > 0) {
        RestoreTarget(r, target, backdrop.pixels);
    } else if (!covered) {
        FillRect(r, {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, BarColor);
    }
    for (size_t i = 0; i < cameras.size(); ++i) {
        // Restored: the clears up to the backdrop's camera are in it.
        DrawCamera(r, *cameras[i], alpha, software, i == first ? &plan : nullptr, plan.restore > 0 && i <= first);
    }
    SDL_RenderSetClipRect(r, nullptr);

    DebugDraw::Collect(debugLines, debugCircles);
    if (Camera* main = Camera::main(); main && (!debugLines.empty() || !debugCircles.empty())) DrawDebug(r, *main);

    if (filtered) {
        bool still = false;
        if (holdNoiseWhenStill) {
            // A renderer that looks different makes another picture: no need to read the pixels.
            const uint64_t picture = plan.changed ? 0 : PictureSignature(r);
            still = picture != 0 && picture == lastWorldPicture;
            lastWorldPicture = picture;
        }
        filterPass.End(r, filter->settings, Time::unscaledTime, still);
        noiseMoved = !still;
    }
    EndCacheFrame();
}

bool RenderSystem::ReadyToDraw(SDL_Renderer* r, float alpha)
{
    SDL_Surface* target = SoftwareTarget(r);
    if (!rasteriseAhead || !target) return true;
    RasteriseAhead::Collect(r, target); // the frame drawn after covers every pixel
    int64_t missing = 0;
    for (const Camera* cam : cameras) {
        SDL_Rect clip = PixelClip(cam->PixelRect());
        if (clip.w <= 0 || clip.h <= 0) continue;
        const DrawContext ctx = Context(r, *cam, alpha, true);
        for (const Renderable* item : sorted) {
            if (cam->cullingMask.Contains(item->gameObject().Layer())) missing += item->PrepareAhead(ctx);
        }
    }
    if (missing < MinPixelsToWait || framesWaited >= MaxFramesWaited) {
        framesWaited = 0;
        return true;
    }
    ++framesWaited;
    return false;
}

RenderSystem::BackdropPlan RenderSystem::PlanBackdrop(SDL_Renderer* r, SDL_Surface* target, size_t camera, bool covered, float alpha)
{
    BackdropPlan plan;
    // What the screen holds before the camera's first renderer: the bars and the clears.
    uint64_t key = SignatureOf(SignatureSeed, &target->pixels, sizeof(target->pixels));
    key = SignatureOf(key, &target->w, sizeof(target->w));
    key = SignatureOf(key, &target->h, sizeof(target->h));
    key = SignatureOf(key, &target->pitch, sizeof(target->pitch));
    key = SignatureOf(key, &covered, sizeof(covered));
    for (size_t i = 0; i <= camera; ++i) {
        const Camera& c = *cameras[i];
        const SDL_Rect clip = PixelClip(c.PixelRect());
        const int clearFlags = static_cast<int>(c.clearFlags);
        key = SignatureOf(key, &clip, sizeof(clip));
        key = SignatureOf(key, &clearFlags, sizeof(clearFlags));
        key = SignatureOf(key, &c.backgroundColor, sizeof(c.backgroundColor));
    }
    const Camera& cam = *cameras[camera];

    std::swap(signatures, lastSignatures);
    signatures.clear();
    const DrawContext ctx = Context(r, cam, alpha, true);
    for (const Renderable* item : sorted) {
        if (cam.cullingMask.Contains(item->gameObject().Layer())) signatures.push_back(item->StillSignature(ctx));
    }
    if (key != backdrop.frameKey) backdrop.signatures.clear();
    const auto& kept = backdrop.signatures;
    if (!kept.empty() && kept.size() <= signatures.size() && std::equal(kept.begin(), kept.end(), signatures.begin())) {
        plan.restore = kept.size();
    }
    // Renderers unchanged since the last frame are likely to stay so: keep the screen after them.
    size_t still = 0;
    while (still < signatures.size() && still < lastSignatures.size() && signatures[still] != 0 && signatures[still] == lastSignatures[still]) {
        ++still;
    }
    if (still > plan.restore) plan.saveBefore = still;
    plan.changed = signatures.size() != lastSignatures.size() || !std::equal(signatures.begin(), signatures.end(), lastSignatures.begin());
    if (plan.restore == 0) backdrop.signatures.clear();
    backdrop.frameKey = key;
    return plan;
}

// The caches count frames to free what has not been drawn for a while. A headless game draws only
// the frames it saves, yet level pictures and the like are rasterised in between: its frames must
// count too, or whatever was cached then is never let go.
void RenderSystem::AfterUpdate()
{
    if (!cachesAdvanced) EndCacheFrame();
    cachesAdvanced = false;
}

namespace {
constexpr uint64_t DrawnMaxIdleFrames = 120;
}

void RenderSystem::EndCacheFrame()
{
    // A shape is cached at each pose it turns through and a text at each value it shows: one left
    // for two seconds is seldom shown again soon, so it need not be kept the default ten.
    ShapeCache::Cache().EndFrame(DrawnMaxIdleFrames);
    ShapeCache::SurfaceCache().EndFrame(DrawnMaxIdleFrames);
    TextCache::Cache().EndFrame(DrawnMaxIdleFrames);
    cachesAdvanced = true;
}

DrawContext RenderSystem::Context(SDL_Renderer* r, const Camera& cam, float alpha, bool software) const
{
    DrawContext ctx;
    ctx.renderer = r;
    ctx.camera = &cam;
    ctx.viewport = cam.PixelRect();
    ctx.cameraPosition = RenderPose(cam.transform(), alpha).position;
    ctx.pixelsPerUnit = cam.PixelsPerUnit();
    ctx.software = software;
    ctx.target = software ? SoftwareTarget(r) : nullptr;
    ctx.alpha = alpha;
    return ctx;
}

void RenderSystem::DrawCamera(SDL_Renderer* r, const Camera& cam, float alpha, bool software, const BackdropPlan* plan, bool restored)
{
    SDL_Rect clip = PixelClip(cam.PixelRect());
    if (clip.w <= 0 || clip.h <= 0) return;
    ++stats.cameras;
    SDL_RenderSetClipRect(r, &clip);
    if (cam.clearFlags == CameraClear::SolidColor && !restored) FillRect(r, cam.PixelRect(), cam.backgroundColor);

    const DrawContext ctx = Context(r, cam, alpha, software);
    size_t index = 0;
    for (const Renderable* item : sorted) {
        if (!cam.cullingMask.Contains(item->gameObject().Layer())) continue;
        ++stats.drawn;
        if (plan && index == plan->saveBefore) SaveBackdrop(r, ctx.target, index);
        if (plan && index++ < plan->restore) continue;
        item->Draw(ctx);
    }
    if (plan && index == plan->saveBefore) SaveBackdrop(r, ctx.target, index);
    if (plan) restoredLastFrame += static_cast<int>(plan->restore);
}

void RenderSystem::SaveBackdrop(SDL_Renderer* r, SDL_Surface* target, size_t count)
{
    if (!target) return;
    SaveTarget(r, target, backdrop.pixels);
    backdrop.signatures.assign(signatures.begin(), signatures.begin() + static_cast<std::ptrdiff_t>(count));
}

void RenderSystem::DrawDebug(SDL_Renderer* r, const Camera& cam)
{
    DrawContext ctx;
    ctx.viewport = cam.PixelRect();
    ctx.cameraPosition = cam.transform().Position();
    ctx.pixelsPerUnit = cam.PixelsPerUnit();
    SDL_Rect clip = PixelClip(ctx.viewport);
    SDL_RenderSetClipRect(r, &clip);
    PolylineStyle style;
    std::vector<Vec2> pts(2);
    for (const auto& l : debugLines) {
        pts[0] = ctx.ToScreen(l.a);
        pts[1] = ctx.ToScreen(l.b);
        style.start = style.end = l.color;
        DrawPolyline(r, pts, {DebugDraw::LineHalfWidthPixels}, style);
    }
    for (const auto& c : debugCircles) {
        DrawCircleOutline(r, ctx.ToScreen(c.centre), c.radius * ctx.pixelsPerUnit, DebugDraw::LineHalfWidthPixels, c.color);
    }
    SDL_RenderSetClipRect(r, nullptr);
}

HK_REGISTER_SYSTEM(RenderSystem);

} // namespace hk
