#include "engine/ui/Text.h"

#include "engine/render/RendererInfo.h"
#include "engine/core/Log.h"
#include "engine/loc/Localization.h"
#include "engine/render/TextCache.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace hk {

namespace {

// The software renderer copies a colour-modulated texture on SDL's slow per-pixel path (about
// three times the cost of a plain blended copy), so there a text is drawn from a copy with its
// colour put in: made once per text, style and colour from the shared white one, and kept in the
// same cache, so it is freed with it.
const CachedTexture& ColouredText(SDL_Renderer* renderer, const std::string& run, const TextStyle& style, SDL_Color colour)
{
    std::string key = "ui-colour|";
    key += std::to_string((colour.r << 16) | (colour.g << 8) | colour.b);
    key += '|';
    key += std::to_string(style.pixelSize);
    key += style.bold ? 'b' : 'r';
    key += style.rightToLeft ? 'R' : 'L';
    key += '|';
    key += run;
    return TextCache::Cache().Get(renderer, key, [&]() -> MadeSurface {
        const CachedTexture& white = TextCache::Get(renderer, run, style);
        if (!white.texture) return {};
        SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, white.width, white.height);
        SDL_Surface* out = target ? SDL_CreateRGBSurfaceWithFormat(0, white.width, white.height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
        if (!out) {
            if (target) SDL_DestroyTexture(target);
            return {};
        }
        // Drawing elsewhere for a moment: keep the caller's target and clipping.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_Rect clip{};
        bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
        SDL_RenderGetClipRect(renderer, &clip);
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(white.texture, SDL_BLENDMODE_NONE); // the glyphs' coverage becomes the copy's alpha
        SDL_SetTextureColorMod(white.texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(white.texture, 255);
        SDL_RenderCopy(renderer, white.texture, nullptr, nullptr);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch);
        SDL_SetTextureBlendMode(white.texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer, previous);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        SDL_DestroyTexture(target);
        return {out, white.size};
    });
}

HorizontalAlign ParseAlign(const std::string& s)
{
    if (s == "left") return HorizontalAlign::Left;
    if (s == "right") return HorizontalAlign::Right;
    return HorizontalAlign::Center;
}

} // namespace

void Text::Reflect(Fields<Text>& f)
{
    ReflectGraphic(f);
    f.Field("text", &Text::text);
    f.Field("term", &Text::term);
    f.Field("args", &Text::args);
    f.Field("fontSize", &Text::fontSize);
    f.Field("minFontSize", &Text::minFontSize);
    f.Field("bold", &Text::bold);
    f.Field("alignment", &Text::alignment);
    f.Field("verticalAlignment", &Text::verticalAlignment);
    f.Field("wrap", &Text::wrap);
    f.Field("mirrorInRightToLeft", &Text::mirrorInRightToLeft);
    f.Field("lineSpacing", &Text::lineSpacing);
}

void Text::OnEnable()
{
    languageSubscription = Loc::Changed.Subscribe(this, &Text::OnLanguageChanged);
    dirty = true;
}

void Text::OnDisable() { Loc::Changed.Unsubscribe(languageSubscription); }

void Text::SetText(std::string value)
{
    text = std::move(value);
    term.clear();
    dirty = true;
}

void Text::SetTerm(std::string key, std::vector<std::string> values)
{
    term = std::move(key);
    args = std::move(values);
    dirty = true;
}

std::string Text::Displayed() const
{
    if (term.empty()) return text;
    return args.empty() ? Loc::Get(term) : Loc::Format(term, args);
}

bool Text::RightToLeft() const
{
    if (!term.empty()) return Loc::IsRightToLeft();
    return Bidi::FirstStrong(text) == Bidi::Direction::RightToLeft;
}

HorizontalAlign Text::EffectiveAlignment() const
{
    HorizontalAlign a = ParseAlign(alignment);
    if (!mirrorInRightToLeft || !RightToLeft() || a == HorizontalAlign::Center) return a;
    return a == HorizontalAlign::Left ? HorizontalAlign::Right : HorizontalAlign::Left;
}

namespace {
float readingScale = 1.0f;
} // namespace

void Text::SetReadingScale(float scale) { readingScale = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.5f, 3.0f); }
float Text::ReadingScale() { return readingScale; }

void Text::Relayout()
{
    float scale = Rect().BasePixelScale();
    float animation = scale > 0 ? Rect().PixelScale() / scale : 1.0f;
    // The box at the resolution the glyphs are made at; animations only stretch the result.
    float boxWidth = std::round(ScreenRect().width / animation);
    float boxHeight = std::round(ScreenRect().height / animation);
    std::string shown = Displayed();
    if (!dirty && shown == laidOutText && boxWidth == laidOutWidth && boxHeight == laidOutHeight && scale == laidOutScale &&
        readingScale == laidOutReading)
        return;
    dirty = false;
    laidOutReading = readingScale;
    laidOutText = shown;
    laidOutWidth = boxWidth;
    laidOutHeight = boxHeight;
    laidOutScale = scale;

    TextLayoutDef def;
    def.paragraph = RightToLeft() ? Bidi::Direction::RightToLeft : Bidi::Direction::LeftToRight;
    def.align = EffectiveAlignment();
    def.boxWidth = boxWidth;
    def.maxWidth = wrap ? boxWidth : 0.0f;

    int authored = std::max(TextCache::MinPixelSize, static_cast<int>(std::lround(fontSize * scale)));
    int largest = std::max(authored, static_cast<int>(std::lround(fontSize * scale * readingScale)));
    int smallest = minFontSize > 0 ? std::max(TextCache::MinPixelSize, static_cast<int>(std::lround(minFontSize * scale))) : authored;
    for (int size = largest;; --size) {
        TextStyle style;
        style.pixelSize = size;
        style.bold = bold;
        auto measure = [&style](const std::string& run, bool rtl) {
            TextStyle s = style;
            s.rightToLeft = rtl;
            return TextCache::Measure(run, s).x;
        };
        lines = LayoutText(shown, def, measure);
        pixelSize = size;
        TTF_Font* font = TextCache::Font(size, bold);
        lineHeight = (font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(size) * 1.2f) * lineSpacing;
        if (size <= smallest) break;
        bool fits = lines.size() * lineHeight <= boxHeight + 0.5f;
        for (const LaidOutLine& l : lines) fits = fits && l.width <= boxWidth + 0.5f;
        if (fits) break;
    }
}

void Text::Draw(SDL_Renderer* renderer)
{
    Relayout();
    Color c = DrawColor();
    if (c.a <= 0.0f || lines.empty()) return;
    const hk::Rect& box = ScreenRect();
    float scale = Rect().BasePixelScale();
    float animation = scale > 0 ? Rect().PixelScale() / scale : 1.0f;
    float height = lines.size() * lineHeight * animation;
    float y = box.y;
    if (verticalAlignment == "middle") y = box.y + (box.height - height) * 0.5f;
    if (verticalAlignment == "bottom") y = box.y + box.height - height;
    bool still = std::abs(animation - 1.0f) < 1e-4f;
    const bool software = IsSoftwareRenderer(renderer);
    for (const LaidOutLine& line : lines) {
        for (const LaidOutRun& run : line.runs) {
            TextStyle style;
            style.pixelSize = pixelSize;
            style.bold = bold;
            style.rightToLeft = run.rightToLeft;
            SDL_Color colour{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), 255};
            const CachedTexture& t = software ? ColouredText(renderer, run.text, style, colour) : TextCache::Get(renderer, run.text, style);
            if (!t.texture) continue;
            if (software) {
                SDL_SetTextureColorMod(t.texture, 255, 255, 255);
            } else {
                SDL_SetTextureColorMod(t.texture, colour.r, colour.g, colour.b);
            }
            SDL_SetTextureAlphaMod(t.texture, ColorByte(c.a));
            float x = box.x + (line.x + run.x) * animation;
            // Whole pixels while still: glyphs drawn between pixels blur.
            SDL_FRect dst{still ? std::round(x) : x, still ? std::round(y) : y, t.width * animation, t.height * animation};
            SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
        }
        y += lineHeight * animation;
    }
}

} // namespace hk
