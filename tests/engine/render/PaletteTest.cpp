// Palette names: the current theme's colour, and a theme-qualified name that keeps one series'
// colour in every theme (a Halloween prop shown in a gallery of ordinary props).
#include "engine/render/Palette.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

Color Named(const char* name)
{
    return nlohmann::json(name).get<ColorRef>().Resolve();
}

TEST(Palette, AThemeQualifiedNameKeepsItsThemesColourWhateverTheCurrentTheme)
{
    const Color halloweenWood = Color::Hex(0xe07b22);
    const Color originalWood = Color::Hex(0xc4813f);
    for (const char* theme : {"Original", "Christmas", "Halloween"}) {
        SCOPED_TRACE(theme);
        ASSERT_TRUE(Palette::SetTheme(theme));
        EXPECT_EQ(Named("Halloween:wood"), halloweenWood);
        EXPECT_EQ(Named("Original:wood"), originalWood);
        Color half = Named("Halloween:wood@0.5");
        EXPECT_FLOAT_EQ(half.a, 0.5f);
    }
    // An unknown theme or colour stands out rather than falling back quietly.
    EXPECT_EQ(Named("Easter:wood"), Palette::Missing);
    EXPECT_EQ(Named("Halloween:nothing"), Palette::Missing);
    Palette::SetTheme(Palette::DefaultTheme);
}

} // namespace
} // namespace hk
