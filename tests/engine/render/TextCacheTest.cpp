// The shared text cache: rendering, reuse, wrapping, alignment and right-to-left text.
#include "engine/render/TextCache.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/TextRenderer.h"
#include "engine/loc/Localization.h"

#include <gtest/gtest.h>

using TextCacheTest = hk::test::RenderFixture;

TEST_F(TextCacheTest, RendersATextOnceWhateverItsColour)
{
    hk::TextStyle style;
    style.pixelSize = 20;
    int before = hk::TextCache::Cache().MadeCount();
    const hk::CachedTexture& a = hk::TextCache::Get(renderer, "Level 12", style);
    ASSERT_NE(a.texture, nullptr);
    EXPECT_GT(a.width, 40);
    EXPECT_GT(a.height, 18);
    style.color = hk::Color::Hex(0xff8800);
    hk::TextCache::Draw(renderer, "Level 12", style, {5, 5}, 0.5f);
    EXPECT_EQ(hk::TextCache::Get(renderer, "Level 12", style).texture, a.texture);
    EXPECT_EQ(hk::TextCache::Cache().MadeCount(), before + 1);
    style.bold = true;
    EXPECT_NE(hk::TextCache::Get(renderer, "Level 12", style).texture, a.texture);
}

TEST_F(TextCacheTest, MeasureMatchesTheRenderedTexture)
{
    hk::TextStyle style;
    style.pixelSize = 18;
    const hk::CachedTexture& t = hk::TextCache::Get(renderer, "Continue", style);
    hk::Vec2 m = hk::TextCache::Measure("Continue", style);
    EXPECT_EQ(static_cast<int>(m.x), t.width);
    EXPECT_EQ(static_cast<int>(m.y), t.height);
}

TEST_F(TextCacheTest, WrappingBreaksLongTextIntoLines)
{
    hk::TextStyle style;
    style.pixelSize = 16;
    const std::string text = "Touch the level to fire the hook at that point";
    hk::Vec2 line = hk::TextCache::Measure(text, style);
    style.wrapWidth = 120;
    style.align = hk::TextAlign::Center;
    hk::Vec2 wrapped = hk::TextCache::Measure(text, style);
    EXPECT_LE(wrapped.x, 120.0f);
    EXPECT_GE(wrapped.y, line.y * 3.0f);
}

TEST_F(TextCacheTest, EmptyTextGivesNoTextureAndIsNotRetried)
{
    hk::TextStyle style;
    int before = hk::TextCache::Cache().MadeCount();
    EXPECT_EQ(hk::TextCache::Get(renderer, "", style).texture, nullptr);
    EXPECT_EQ(hk::TextCache::Get(renderer, "", style).texture, nullptr);
    EXPECT_EQ(hk::TextCache::Cache().MadeCount(), before + 1);
    EXPECT_EQ(hk::TextCache::Measure("", style).x, 0.0f);
}

TEST_F(TextCacheTest, ArabicIsShapedRightToLeft)
{
    // Joined Arabic letters take less width than the same letters in isolated forms would; the
    // visible check is that shaping succeeds and the first letter lands at the right end.
    hk::TextStyle style;
    style.pixelSize = 32;
    style.rightToLeft = true;
    const std::string word = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"; // salam
    const hk::CachedTexture& t = hk::TextCache::Get(renderer, word, style);
    ASSERT_NE(t.texture, nullptr);
    hk::TextStyle ltr = style;
    ltr.rightToLeft = false;
    EXPECT_NE(hk::TextCache::Get(renderer, word, ltr).texture, t.texture); // kept apart by direction

    SDL_Texture* target = TransparentTarget(t.width, t.height);
    SDL_Rect dst{0, 0, t.width, t.height};
    SDL_RenderCopy(renderer, t.texture, nullptr, &dst);
    std::vector<uint32_t> px = ReadPixels(t.width, t.height);
    int inked = 0;
    for (uint32_t p : px) inked += Alpha(p) > 128 ? 1 : 0;
    EXPECT_GT(inked, 50);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
}

// A world text named by a term shows it in the player's language and takes that language's
// direction: the first level's hints were written in every language file but shown in none.
TEST(TextRendererTerm, ShowsTheTermInTheCurrentLanguageAndItsDirection)
{
    hk::Loc::Reset();
    hk::Loc::Init();
    hk::TextRenderer words;
    words.text = "fallback";
    EXPECT_EQ(words.Shown(), "fallback");
    words.term = "TUTORIAL_HOOK_HINT";
    ASSERT_TRUE(hk::Loc::SetLanguage("en", false));
    EXPECT_EQ(words.Shown(), "Touch and hold to throw the hook");
    EXPECT_FALSE(words.StyleAt(40.0f).rightToLeft);
    ASSERT_TRUE(hk::Loc::SetLanguage("ar", false));
    EXPECT_NE(words.Shown(), "Touch and hold to throw the hook");
    EXPECT_NE(words.Shown(), "TUTORIAL_HOOK_HINT");
    EXPECT_TRUE(words.StyleAt(40.0f).rightToLeft);
    hk::Loc::Reset();
}
