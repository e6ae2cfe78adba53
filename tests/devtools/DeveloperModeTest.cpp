// Developer mode: allowed only once fetched remote settings allow it, forbidden for the run by a
// fetch that does not; the options that need the mode read off without it; the pin rules.
#include "DevToolsFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace hk;
using hk::test::DevToolsFixture;

TEST_F(DevToolsFixture, SwitchDoesNothingUntilTheRemoteSettingsAllowIt)
{
    Boot();
    std::vector<bool> raised;
    DeveloperMode::Switched.Subscribe([&](bool on) { raised.push_back(on); });
    DeveloperMode::Switch(); // not fetched yet
    EXPECT_FALSE(DeveloperMode::Enabled());
    EXPECT_FALSE(Console::TriggerShown());

    Fetch(true);
    DeveloperMode::Switch();
    EXPECT_TRUE(DeveloperMode::Enabled());
    EXPECT_TRUE(Console::IsInitialised());
    EXPECT_TRUE(Console::TriggerShown());
    // The standard entries are laid out, without values.
    ASSERT_NE(Console::FindOption("Analytics", "Analytics TotalGameTime"), nullptr);
    EXPECT_EQ(SRHelper::Text("Analytics", "TotalGameTime"), nullptr);
    DeveloperMode::Switch();
    EXPECT_FALSE(DeveloperMode::Enabled());
    EXPECT_FALSE(Console::TriggerShown());
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(DevToolsFixture, AFetchThatDisallowsTurnsAStoredModeOffAndForbidsIt)
{
    flags["DeveloperMode"] = true;
    Boot();
    EXPECT_TRUE(Console::TriggerShown()); // on at start, as stored
    Fetch(false);
    EXPECT_FALSE(DeveloperMode::Enabled());
    EXPECT_TRUE(DeveloperMode::Forbidden);
    EXPECT_FALSE(Console::TriggerShown());
    DeveloperMode::Switch();
    EXPECT_FALSE(DeveloperMode::Enabled());
}

TEST_F(DevToolsFixture, WithoutAnyFetchTheStoredModeStays)
{
    flags["DeveloperMode"] = true;
    Boot();
    world->Step(30);
    EXPECT_TRUE(DeveloperMode::Enabled());
    DeveloperMode::Switch();
    EXPECT_TRUE(DeveloperMode::Enabled()); // nothing fetched: no switching either way
}

TEST_F(DevToolsFixture, ModeOptionsReadOffWhileTheModeIsOffWhateverIsStored)
{
    flags["ShowLevelTouchOption"] = true;
    flags["DebugButtonsOption"] = true;
    flags["InternetCategoryPin"] = true;
    Boot();
    EXPECT_FALSE(Options().ShowLevelTouchOption());
    EXPECT_FALSE(Options().DebugButtonsOption());
    EXPECT_TRUE(Options().InternetCategoryPin()); // the pins do not need the mode
    Fetch(true);
    DeveloperMode::Switch();
    EXPECT_TRUE(Options().ShowLevelTouchOption());
    EXPECT_TRUE(Options().DebugButtonsOption());
    EXPECT_EQ(writes["ShowLevelTouchOption"], 0); // switching the mode never rewrote them
}

TEST_F(DevToolsFixture, OptionsStoreAtOnceAndRaiseTheirEvents)
{
    Boot();
    Fetch(true);
    DeveloperMode::Switch();
    std::vector<bool> touches, buttons;
    SROptions::ShowLevelTouchOptionSet.Subscribe([&](bool v) { touches.push_back(v); });
    SROptions::DebugButtonsOptionSet.Subscribe([&](bool v) { buttons.push_back(v); });
    int unlocked = 0, locked = 0, unlockCalls = 0;
    DevToolHooks::Current().unlockAllLevels = [&] { ++unlockCalls; };
    SROptions::UnlockAllLevelsOptionSet.Subscribe([&] { ++unlocked; });
    SROptions::LockAllLevelsOptionSet.Subscribe([&] { ++locked; });
    std::vector<std::string> changed;
    Options().PropertyChanged.Subscribe([&](SROptions*, const std::string& n) { changed.push_back(n); });

    // Through the console, the way the panel's switches and buttons reach them.
    Console::FindOption("Settings", "Show Level Touch")->setSwitch(true);
    Console::FindOption("Settings", "Show Debug Buttons")->setSwitch(false);
    Console::FindOption("Actions", "Unlock All Levels")->invoke();
    Console::FindOption("Actions", "Lock All Levels")->invoke();
    EXPECT_TRUE(flags["ShowLevelTouchOption"]);
    EXPECT_EQ(writes["DebugButtonsOption"], 1);
    EXPECT_EQ(touches, (std::vector<bool>{true}));
    EXPECT_EQ(buttons, (std::vector<bool>{false}));
    EXPECT_EQ(unlockCalls, 1);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(changed, (std::vector<std::string>{"ShowLevelTouchOption", "DebugButtonsOption"}));
    EXPECT_TRUE(Console::FindOption("Settings", "Show Level Touch")->getSwitch());
}

TEST_F(DevToolsFixture, CategoryPinsAndTheMainWidgets)
{
    Boot();
    Fetch(true);
    DeveloperMode::Switch();
    Options().Set("PinMainWidgetsOption", true);
    EXPECT_TRUE(Pinned("Analytics", "Firebase"));
    EXPECT_TRUE(Pinned("Analytics", "Tenjin"));
    EXPECT_FALSE(Pinned("Analytics", "Event"));
    EXPECT_TRUE(Pinned("Rate App", "Status"));
    EXPECT_TRUE(Pinned("Notifications", "Permission"));
    EXPECT_FALSE(Pinned("Notifications", "Retention notifications"));
    EXPECT_FALSE(Pinned("Internet", "Status"));

    // Rate App's pin has no re-pinning: off unpins it even with the main widgets pinned.
    Options().Set("RateAppCategoryPin", true);
    Options().Set("RateAppCategoryPin", false);
    EXPECT_FALSE(Pinned("Rate App", "Status"));
    // Analytics re-pins the main widgets: its two main entries stay.
    Options().Set("AnalyticsCategoryPin", true);
    EXPECT_TRUE(Pinned("Analytics", "Event"));
    Options().Set("AnalyticsCategoryPin", false);
    EXPECT_FALSE(Pinned("Analytics", "Event"));
    EXPECT_TRUE(Pinned("Analytics", "Firebase"));

    // Unpinning the main widgets spares a category pinned on its own.
    Options().Set("CustomDataCategoryPin", true);
    Options().Set("PinMainWidgetsOption", false);
    EXPECT_FALSE(Pinned("Analytics", "Firebase"));
    EXPECT_TRUE(Pinned("CustomData", "UserId"));

    // Hiding the panel re-pins the main widgets while they are to be pinned.
    Options().Set("PinMainWidgetsOption", true);
    Console::UnpinCategory("Analytics");
    Console::SetShown(true);
    Console::SetShown(false);
    EXPECT_TRUE(Pinned("Analytics", "Firebase"));

    // Switching the mode off unpins everything and leaves the stored pins; on again restores them.
    DeveloperMode::Switch();
    EXPECT_FALSE(Console::AnyPinned());
    EXPECT_TRUE(flags["CustomDataCategoryPin"]);
    DeveloperMode::Switch();
    EXPECT_TRUE(Pinned("CustomData", "Data"));
    EXPECT_TRUE(Pinned("Analytics", "Tenjin"));
}

TEST_F(DevToolsFixture, DebugButtonsFollowTheOptionAndTheModeButNeverOnATelevision)
{
    nlohmann::json button = {{"name", "PassButton"}, {"components", {{{"type", "DebugButtonActivator"}}}}};
    for (bool tv : {false, true}) {
        SCOPED_TRACE(tv ? "television" : "phone");
        TearDown();
        SetUp();
        television = tv;
        flags["DebugButtonsOption"] = true;
        Boot(nlohmann::json::array({button}));
        GameObject* object = world->world.GetSceneByName("DevTools")->Find("PassButton");
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->activeSelf()); // the mode is off
        Fetch(true);
        DeveloperMode::Switch();
        EXPECT_EQ(object->activeSelf(), !tv);
        Options().Set("DebugButtonsOption", false);
        EXPECT_FALSE(object->activeSelf());
        Options().Set("DebugButtonsOption", true);
        EXPECT_EQ(object->activeSelf(), !tv);
        DeveloperMode::Switch();
        EXPECT_FALSE(object->activeSelf());
        DeveloperMode::Switch(); // back on: the stored option brings the button back
        EXPECT_EQ(object->activeSelf(), !tv);
    }
}
