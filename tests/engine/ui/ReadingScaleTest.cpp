// The reader's text size: every text grows with it, and one that would leave its box shrinks back,
// never below its authored size (or its own minimum).
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

#include <limits>

using namespace hk;
using namespace hk::test;

class ReadingScaleTest : public UiFixture {
protected:
    void TearDown() override
    {
        Text::SetReadingScale(1.0f);
        UiFixture::TearDown();
    }
    void LoadTexts()
    {
        auto text = [](const char* words, float minimum) {
            nlohmann::json t = {{"type", "Text"}, {"text", words}, {"fontSize", 20}, {"wrap", false}};
            if (minimum > 0) t["minFontSize"] = minimum;
            return t;
        };
        Load({EventSystemObject(),
              CanvasObject({Element("Roomy", {Placed("topLeft", {20, 20}, {600, 80}), text("Play", 0)}),
                            Element("Tight", {Placed("topLeft", {20, 120}, {150, 40}), text("Settings menu", 0)}),
                            Element("Shrinks", {Placed("topLeft", {20, 180}, {150, 40}), text("Settings menu", 10)})})});
    }
    int Size(const char* path)
    {
        Text& t = Get<Text>(std::string("Canvas/") + path);
        t.Relayout();
        return t.PixelSize();
    }
};

TEST_F(ReadingScaleTest, TextsGrowWhereTheyFitAndNeverFallBelowTheirAuthoredSize)
{
    LoadTexts();
    const int roomy = Size("Roomy"), tight = Size("Tight"), shrinks = Size("Shrinks");
    Text::SetReadingScale(1.5f);
    EXPECT_NEAR(Size("Roomy"), roomy * 1.5, 1.0) << "room to grow: the full 150 %";
    EXPECT_EQ(Size("Tight"), tight) << "no room: back to its authored size, not below";
    EXPECT_LE(Size("Shrinks"), shrinks) << "a text that already shrank to fit may shrink further, as before";
    Text::SetReadingScale(1.0f);
    EXPECT_EQ(Size("Roomy"), roomy) << "laid out again at once";
    for (float bad : {0.0f, -3.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()}) {
        Text::SetReadingScale(bad);
        EXPECT_GE(Text::ReadingScale(), 0.5f);
        EXPECT_LE(Text::ReadingScale(), 3.0f);
    }
}
