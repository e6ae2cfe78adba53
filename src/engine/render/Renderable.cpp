#include "engine/render/Renderable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <cmath>

namespace hk {

namespace {

std::vector<Renderable*>& Enabled()
{
    static std::vector<Renderable*> list;
    return list;
}
uint64_t nextSerial = 1;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

bool DrawContext::MayShow(Vec2 world, float radius) const
{
    Vec2 s = ToScreen(world);
    float r = radius * pixelsPerUnit;
    return s.x + r >= viewport.x && s.x - r <= viewport.x + viewport.width && s.y + r >= viewport.y &&
           s.y - r <= viewport.y + viewport.height;
}

DrawPose RenderPose(const Transform& t, float alpha)
{
    DrawPose pose{t.Position(), t.Rotation(), t.LossyScale()};
    // The nearest body on the object or above it carries it rigidly between steps.
    for (const Transform* p = &t; p; p = p->Parent()) {
        if (const Rigidbody2D* rb = p->gameObject.GetComponent<Rigidbody2D>(); rb && rb->IsActiveAndEnabled()) {
            rb->InterpolatePose(pose.position, pose.rotation, alpha);
            break;
        }
    }
    return pose;
}

int Renderable::SortingLayerIndex() const
{
    if (cachedLayerIndex < 0 || cachedLayerName != sortingLayer) {
        cachedLayerName = sortingLayer;
        cachedLayerIndex = SortingLayers::Index(sortingLayer);
        if (cachedLayerIndex < 0) {
            Log::Error("Object " + gameObject().name + ": no sorting layer named \"" + sortingLayer + "\" in content/project.json");
            cachedLayerIndex = 0;
        }
    }
    return cachedLayerIndex;
}

const std::vector<Renderable*>& Renderable::All() { return Enabled(); }

bool DrawsBefore(const Renderable& a, const Renderable& b)
{
    int la = a.SortingLayerIndex(), lb = b.SortingLayerIndex();
    if (la != lb) return la < lb;
    if (a.Scenery() != b.Scenery()) return a.Scenery();
    if (a.orderInLayer != b.orderInLayer) return a.orderInLayer < b.orderInLayer;
    return a.Serial() < b.Serial();
}

void Renderable::OnEnable()
{
    serial = nextSerial++;
    scenery = true;
    for (const Transform* t = &transform(); t && scenery; t = t->Parent()) {
        if (t->gameObject.GetComponent<Collider2D>() || t->gameObject.GetComponent<Rigidbody2D>()) scenery = false;
    }
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Renderable::OnDisable() { std::erase(Enabled(), this); }

SDL_Color ToSDL(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

void DrawTexturedQuad(SDL_Renderer* r, SDL_Texture* texture, const Vec2 corners[4], Color tint, float u0, float v0,
                      float u1, float v1)
{
    SDL_Color c = ToSDL(tint);
    SDL_Vertex v[4] = {
        {{corners[0].x, corners[0].y}, c, {u0, v0}},
        {{corners[1].x, corners[1].y}, c, {u1, v0}},
        {{corners[2].x, corners[2].y}, c, {u1, v1}},
        {{corners[3].x, corners[3].y}, c, {u0, v1}},
    };
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(r, texture, v, 4, indices, 6);
}

void BlitCentred(SDL_Renderer* r, SDL_Texture* texture, int width, int height, Vec2 centre, Color tint)
{
    SDL_Color c = ToSDL(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_Rect dst{static_cast<int>(std::lround(centre.x - width * 0.5f)), static_cast<int>(std::lround(centre.y - height * 0.5f)),
                 width, height};
    SDL_RenderCopy(r, texture, nullptr, &dst);
}

uint64_t SignatureOf(uint64_t h, const void* bytes, size_t count)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h == 0 ? 1 : h;
}

} // namespace hk
