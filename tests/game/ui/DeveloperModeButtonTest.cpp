// The hidden developer button: the tap count switches developer mode once per full count, fewer
// taps do nothing, and its caption shows exactly while the mode is on.
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "game/ui/DeveloperModeButton.h"

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// Stands in for the developer tools' mode: it allows every switch.
struct FakeDeveloperMode : DeveloperModeSwitch {
    bool on = false;
    int switches = 0;
    bool Enabled() const override { return on; }
    void Switch() override
    {
        on = !on;
        ++switches;
        Switched.Raise(on);
    }
};

class DeveloperButton : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        DeveloperModeSwitch::Install(&mode);
        using nlohmann::json;
        json textJson = json::object({{"type", "Text"}, {"text", "Developer mode"}});
        json caption = Element("Caption", json::array({Placed("stretch", {0, 0}, {0, 0}), textJson}));
        json developer = json::object({{"type", "DeveloperModeButton"}});
        json buttonJson = Element("Developer", json::array({Placed("center", {0, 0}, {200, 40}), developer}), json::array({caption}));
        Scene& loaded = Load(json::array({CanvasObject(json::array({buttonJson}))}));
        this->button = loaded.Find("Canvas/Developer")->GetComponent<DeveloperModeButton>();
        text = loaded.Find("Canvas/Developer/Caption")->GetComponent<Text>();
    }
    void TearDown() override
    {
        UiFixture::TearDown();
        DeveloperModeSwitch::Install(nullptr);
    }
    void Tap(int times)
    {
        for (int i = 0; i < times; ++i) button->OnClick();
    }
    FakeDeveloperMode mode;
    DeveloperModeButton* button = nullptr;
    Text* text = nullptr;
};

} // namespace

TEST_F(DeveloperButton, TheTapCountSwitchesOnceAndTheSameCountSwitchesBack)
{
    ASSERT_NE(button, nullptr);
    const int n = DeveloperModeButton::DeveloperTapCount;
    EXPECT_EQ(text->color.a, 0.0f); // off: the caption is there but unseen
    Tap(n - 1);
    EXPECT_EQ(mode.switches, 0);
    Tap(1);
    EXPECT_EQ(mode.switches, 1);
    EXPECT_EQ(text->color.a, 1.0f);
    EXPECT_EQ(button->DeveloperModeClicks(), 0);
    Tap(n);
    EXPECT_EQ(mode.switches, 2);
    EXPECT_EQ(text->color.a, 0.0f);
}
