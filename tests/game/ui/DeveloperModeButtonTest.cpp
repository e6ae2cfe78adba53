// The hidden developer button: the tap count switches developer mode once per full count, fewer
// taps do nothing, and its caption shows exactly while the mode is on.
#include "devtools/DevToolHooks.h"
#include "devtools/DeveloperMode.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "game/ui/DeveloperModeButton.h"

#include <gtest/gtest.h>
#include <map>

using namespace hk;
using namespace hk::test;

namespace {


class DeveloperButton : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Fetched remote settings that allow the mode; the stored flags live in `flags`.
        saved = DevToolHooks::Current();
        DevToolHooks& hooks = DevToolHooks::Current();
        hooks.readFlag = [this](const std::string& k) { return flags[k]; };
        hooks.writeFlag = [this](const std::string& k, bool v) { flags[k] = v; };
        hooks.remoteFetched = [] { return true; };
        hooks.developerModeAvailable = [] { return true; };
        DeveloperMode::ResetForTests();
        DeveloperMode::Switched.Subscribe([this](bool) { ++switches; });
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
        DeveloperMode::ResetForTests();
        DevToolHooks::Current() = saved;
    }
    void Tap(int times)
    {
        for (int i = 0; i < times; ++i) button->OnClick();
    }
    DevToolHooks saved;
    std::map<std::string, bool> flags;
    int switches = 0;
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
    EXPECT_EQ(switches, 0);
    Tap(1);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(text->color.a, 1.0f);
    EXPECT_EQ(button->DeveloperModeClicks(), 0);
    Tap(n);
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(text->color.a, 0.0f);
}
