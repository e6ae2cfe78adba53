#include "engine/render/TextRenderer.h"

#include "engine/core/Transform.h"
#include "engine/loc/Localization.h"

#include <cmath>

namespace hk {

void TextRenderer::Reflect(Fields<TextRenderer>& f)
{
    ReflectRenderable(f);
    f.Field("text", &TextRenderer::text);
    f.Field("term", &TextRenderer::term);
    f.Field("fontSize", &TextRenderer::fontSize);
    f.Field("bold", &TextRenderer::bold);
    f.Field("color", &TextRenderer::color);
    f.Field("opacity", &TextRenderer::opacity);
    f.Field("alignment", &TextRenderer::alignment);
    f.Field("wrapWidth", &TextRenderer::wrapWidth);
    f.Field("pivot", &TextRenderer::pivot);
    f.Field("rightToLeft", &TextRenderer::rightToLeft);
}

const std::string& TextRenderer::Shown() const { return term.empty() ? text : Loc::Get(term); }

TextStyle TextRenderer::StyleAt(float pixelsPerUnit) const
{
    TextStyle s;
    s.pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), TextCache::MinPixelSize,
                             TextCache::MaxPixelSize);
    s.bold = bold;
    s.align = alignment;
    s.wrapWidth = wrapWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(wrapWidth * pixelsPerUnit))) : 0;
    s.rightToLeft = term.empty() ? rightToLeft : Loc::IsRightToLeft();
    s.color = color.Resolve();
    return s;
}

void TextRenderer::Draw(const DrawContext& ctx) const
{
    const std::string& shown = Shown();
    if (shown.empty()) return;
    DrawPose pose = RenderPose(transform(), ctx.alpha);
    float scale = std::abs(pose.scale.y);
    if (scale <= 0.0f) return;
    TextStyle style = StyleAt(ctx.pixelsPerUnit * scale);
    Color tint = style.color;
    tint.a *= opacity;
    if (tint.a <= 0.0f) return;
    const CachedTexture& t = TextCache::Get(ctx.renderer, shown, style);
    if (!t.texture) return;

    // The texture is made at the drawn size; only the rounding of the font size is left to scale.
    float k = fontSize * ctx.pixelsPerUnit * scale / static_cast<float>(style.pixelSize);
    Vec2 sizePx{t.width * k, t.height * k};
    Vec2 anchor = ctx.ToScreen(pose.position);
    bool upright = std::abs(std::remainder(pose.rotation, 360.0f)) < 0.01f;
    if (upright && (ctx.software || std::abs(k - 1.0f) < 0.02f)) {
        Vec2 centre{anchor.x + (0.5f - pivot.x) * t.width, anchor.y - (0.5f - pivot.y) * t.height};
        BlitCentred(ctx.renderer, t.texture, t.width, t.height, centre, tint);
        return;
    }
    // Turned text: a quad around the anchor, y down in screen space.
    Vec2 local[4] = {{-pivot.x * sizePx.x, -(1.0f - pivot.y) * sizePx.y},
                     {(1.0f - pivot.x) * sizePx.x, -(1.0f - pivot.y) * sizePx.y},
                     {(1.0f - pivot.x) * sizePx.x, pivot.y * sizePx.y},
                     {-pivot.x * sizePx.x, pivot.y * sizePx.y}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = anchor + Rotate(local[i], -pose.rotation);
    DrawTexturedQuad(ctx.renderer, t.texture, corners, tint);
}

HK_REGISTER_COMPONENT(TextRenderer);

} // namespace hk
