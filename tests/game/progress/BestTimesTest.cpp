// Best times over the real progress file: only a faster pass replaces one, bad values never show,
// and the level card shows the time once its level has one.
#include "game/progress/BestTimes.h"

#include "engine/data/SceneLoader.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/LevelsManager.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/ui/LevelButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hk {
namespace {

using test::FreshTestFolder;
using test::OpenProgressFile;
using test::ProgressLaunch;
namespace fs = std::filesystem;

TEST(BestTimes, OnlyAFasterPassReplacesTheBestAndItSurvivesALaunch)
{
    fs::path dir = FreshTestFolder();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        ProgressLaunch launch(dir);
        EXPECT_EQ(BestTimes::Get(7), std::nullopt);
        struct Case {
            float seconds;
            bool newBest;
            float best;
        } passes[] = {
            {12.5f, true, 12.5f}, {13.0f, false, 12.5f}, {12.5f, false, 12.5f}, {9.25f, true, 9.25f},
            {0.0f, false, 9.25f}, {-1.0f, false, 9.25f}, {nan, false, 9.25f},
        };
        for (const Case& c : passes) {
            EXPECT_EQ(BestTimes::Record(7, c.seconds), c.newBest) << c.seconds;
            EXPECT_EQ(BestTimes::Get(7), c.best) << c.seconds;
            EXPECT_EQ(BestTimes::LastPass().newBest, c.newBest);
        }
        EXPECT_EQ(BestTimes::Get(8), std::nullopt) << "each scene keeps its own";
    }
    ProgressLaunch next(dir);
    EXPECT_EQ(BestTimes::Get(7), 9.25f);
}

TEST(BestTimes, AStoredValueThatIsNotATimeCountsAsNoneAndTheNextPassReplacesIt)
{
    fs::path dir = FreshTestFolder();
    {
        PrefsStore file = OpenProgressFile(dir);
        file.SetFloat(BestTimes::Key(3), std::numeric_limits<float>::infinity());
        file.SetFloat(BestTimes::Key(4), -2.0f);
        ASSERT_TRUE(file.Save());
    }
    ProgressLaunch launch(dir);
    EXPECT_EQ(BestTimes::Get(3), std::nullopt);
    EXPECT_EQ(BestTimes::Get(4), std::nullopt);
    EXPECT_TRUE(BestTimes::Record(3, 40.0f));
    EXPECT_EQ(OpenProgressFile(dir).FindFloat(BestTimes::Key(3)), 40.0f) << "saved at once";
}

TEST(BestTimes, TheLevelCardShowsItsBestOnlyOnceItHasOne)
{
    fs::path dir = FreshTestFolder();
    ProgressLaunch launch(dir);
    RegisterUiTypes();
    Loc::SetLanguage("en", false);
    LevelsManager::SetOpenLevel(3);
    BestTimes::Record(test::TestSceneOfLevel(1), 8.5f);
    Scene& menu = launch.world.CreateScene("Menu");
    auto card = [&](int32_t level) {
        std::string error;
        GameObject* made = SceneLoader::Instantiate(menu, "LevelButton", nullptr, {0, 0}, &error);
        EXPECT_NE(made, nullptr) << error;
        auto* button = made ? made->GetComponent<LevelButton>() : nullptr;
        if (!button) throw std::runtime_error("no LevelButton card: " + error);
        button->level = level;
        button->levelScene = test::TestSceneOfLevel(level);
        button->UpdateButton();
        return button;
    };
    LevelButton* passed = card(1);
    ASSERT_NE(passed->bestObject, nullptr);
    EXPECT_TRUE(passed->bestObject->activeSelf());
    EXPECT_EQ(passed->bestText->Displayed(), "Best 8.50 s");
    EXPECT_FALSE(card(2)->bestObject->activeSelf()) << "open, never passed";
    BestTimes::Record(test::TestSceneOfLevel(5), 3.0f); // a time from before the levels were locked again
    EXPECT_FALSE(card(5)->bestObject->activeSelf()) << "a locked card hides everything but its padlock";
}

} // namespace
} // namespace hk
