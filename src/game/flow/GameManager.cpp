#include "game/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/Focus.h"
#include "engine/platform/Platform.h"
#include "engine/render/Palette.h"
#include "game/audio/AudioManager.h"
#include "game/flow/LevelExit.h"
#include "game/flow/SolutionGhost.h"
#include "game/flow/TimeManager.h"
#include "game/flow/Tutorial1.h"
#include "game/input/LevelPointer.h"
#include "game/objects/ColourBlindMarks.h"
#include "game/progress/BestTimes.h"
#include "game/progress/LevelTimer.h"
#include "game/progress/LevelsManager.h"
#include "game/progress/TotalGameTimer.h"
#include "game/settings/Accessibility.h"
#include "game/flow/Delay.h"
#include "game/ui/PassBanner.h"
#include "game/ui/Views.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/notifications/MobileNotifications.h"
#include "services/rateapp/RateApp.h"

namespace hk {

namespace {

// Waits for a scene operation; false (and the error logged) when it failed, so the sequence ends
// without its closing event and the flow stays where it is.
bool Succeeded(const SceneOperationPtr& op, const char* what)
{
    if (!op || !op->error.empty()) {
        Log::Error(Str("GameManager: ", what, " failed: ", op ? op->error : std::string("no operation")));
        return false;
    }
    return true;
}

} // namespace

void GameManager::Reflect(Fields<GameManager>& f)
{
    f.Method("StartGame", &GameManager::StartGame);
    f.Method("LoadLevel", &GameManager::LoadLevel);
    f.Method("StartLevel", &GameManager::StartLevel);
    f.Method("PlayLevel", &GameManager::PlayLevel);
    f.Method("FocusLost", &GameManager::FocusLost);
    f.Method("PauseMenu", &GameManager::PauseMenu);
    f.Method("PassLevel", &GameManager::PassLevel);
    f.Method("AutoRestartLevel", &GameManager::AutoRestartLevel);
    f.Method("SkipLevel", &GameManager::SkipLevel);
    f.Method("RestartLevel", &GameManager::RestartLevel);
    f.Method("LevelToMenu", &GameManager::LevelToMenu);
    f.Method("InterstitialTime", &GameManager::InterstitialTime);
    f.Method("ExitLevel", &GameManager::ExitLevel);
    f.Method("UnloadLevel", &GameManager::UnloadLevel);
    f.Method("UnloadAssets", &GameManager::UnloadAssets);
    f.Method("MainMenu", &GameManager::MainMenu);
    f.Method("SettingsMenu", &GameManager::SettingsMenu);
    f.Method("QuitMenu", &GameManager::QuitMenu);
}

void GameManager::SendEvent(const std::string& sent)
{
    const std::string eventName = SolutionGhost::Translate(sent);
    Trace::Write("event", {{"name", eventName}});
    EventSent.Raise(eventName);
    if (!instance || !instance->fsm) {
        Log::Warn(Str("GameManager: event \"", eventName, "\" sent without a level flow"));
        return;
    }
    instance->fsm->SendEvent(eventName);
}

bool GameManager::IsState(const std::string& stateName)
{
    return instance && instance->fsm && instance->fsm->IsState(stateName);
}

bool GameManager::IsFirstLevelTutorial() const { return Tutorial1::IsPlaying() && IsState("PlayLevel"); }

void GameManager::ManageFocusWithoutPauseMenu(bool hasFocus)
{
    if (hasFocus) {
        TimeManager::Unpause();
        LevelPointer::Activate();
        AudioManager::Unpause();
    } else {
        TimeManager::Pause();
        LevelPointer::Deactivate();
        AudioManager::Pause();
    }
}

void GameManager::OnApplicationFocus(bool hasFocus)
{
    if (IsFirstLevelTutorial())
        ManageFocusWithoutPauseMenu(hasFocus);
    else if (!hasFocus)
        SendEvent("FocusLost");
}

void GameManager::Awake()
{
    instance = this;
    fsm = GetComponent<StateMachine>();
    if (!fsm) Log::Error("GameManager: no level-flow state machine on its object");
    if (!CheckLevelScenes()) {
        // Stop before the machine starts: a missing level would only stall the flow later.
        if (fsm) fsm->SetEnabled(false);
        Platform::RequestQuit(1);
    }
}

void GameManager::OnEnable() { focusSubscription = Focus::Changed.Subscribe(this, &GameManager::OnApplicationFocus); }

void GameManager::OnDisable() { Focus::Changed.Unsubscribe(focusSubscription); }

void GameManager::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

bool GameManager::CheckLevelScenes()
{
    if (!LevelsManager::instance || LevelsManager::MaxLevel() == 0) {
        Log::Error("GameManager: the play order has no levels");
        return false;
    }
    bool ok = true;
    for (int32_t level = 1; level <= LevelsManager::MaxLevel(); ++level) {
        const std::string name = LevelsManager::SceneName(LevelsManager::GetLevelScene(level));
        if (!World::Get().SceneExists(name)) {
            Log::Error(Str("GameManager: level ", level, " of the play order needs scene ", name,
                           ", which does not exist (content/scenes/", name, ".json)"));
            ok = false;
        }
    }
    return ok;
}

// ---- state actions ----

void GameManager::StartGame()
{
    LevelsManager::SetCurrentLevel(LevelsManager::AllLevelsCompleted() ? LevelsManager::GetRandomLevel()
                                                                       : LevelsManager::OpenLevel());
}

void GameManager::LoadLevel() { LoadLevelSequence(); }

Task GameManager::LoadLevelSequence()
{
    TimeManager::Pause();
    const int32_t current = LevelsManager::CurrentLevel();
    // The level is drawn in its series' colours from its first frame.
    Palette::SetTheme(ToText(LevelsManager::GetLevelType(current)));
    const std::string name = LevelsManager::SceneName(LevelsManager::GetLevelScene(current));
    SceneOperationPtr op = World::Get().LoadSceneAsync(name);
    while (!op->isDone) co_await Wait::NextFrame();
    if (!Succeeded(op, "loading the level")) co_return;
    if (Accessibility::ColourBlindLook()) {
        if (Scene* level = World::Get().GetSceneByName(name))
            Trace::Write("accessibility", {{"scene", name}, {"colourBlindMarks", AddColourBlindMarks(*level)}});
    }
    SendEvent("LevelLoaded");
}

void GameManager::StartLevel()
{
    TotalGameTimer::StartTimerOnce();
    LevelExit::Reset();
    AudioManager::Play("SetLevel");
    AudioManager::SetCurrentPlaylist();
    LevelTimer::StartTimer();
    BestTimes::StartAttempt();
    LevelStarted.Raise();
    if (RateApp::IsPrepared()) RateApp::Show();
}

void GameManager::PlayLevel()
{
    TimeManager::Unpause();
    LevelPointer::Activate();
    SolutionGhost::StartIfRequested(LevelsManager::GetLevelScene(LevelsManager::CurrentLevel()));
    AudioManager::Unpause();
    if (IsFirstLevelTutorial()) return;
    Views::Show("GameMenu", true);
    if (!Focus::hasFocus) SendEvent("FocusLost");
}

void GameManager::FocusLost()
{
    TimeManager::Pause();
    LevelPointer::Deactivate();
    Views::Hide("GameMenu", false);
    Views::Show("PauseMenu", false);
}

void GameManager::PauseMenu()
{
    AudioManager::Pause();
    Views::Show("PauseMenu", true);
}

void GameManager::PassLevel() { PassLevelSequence(); }

namespace {
void RecordBestTime(int32_t scene)
{
    BestTimes::Record(scene, BestTimes::AttemptSeconds());
    const BestTimes::Pass& pass = BestTimes::LastPass();
    nlohmann::json line = {{"scene", scene}, {"seconds", pass.seconds}, {"newBest", pass.newBest}};
    if (pass.before) line["before"] = *pass.before;
    Trace::Write("best", line);
}
} // namespace

Task GameManager::PassLevelSequence()
{
    LevelStopped.Raise();
    TimeManager::Pause();
    LevelTimer::FinishTimer();
    LevelPointer::Deactivate();
    LevelExit::SetPassReason();
    const int32_t current = LevelsManager::CurrentLevel();
    const int32_t open = LevelsManager::OpenLevel();
    RecordBestTime(LevelsManager::GetLevelScene(current));
    AnalyticsManager::OnLevelCompleted(current, current == open, false);
    if (current == open) {
        if (RateApp::IsRateAppAfterLevel(current)) RateApp::Prepare();
        LevelsManager::SetOpenLevel(open + 1);
    }
    Views::Hide("GameMenu", true);
    PassBanner::Show();
    co_await Delay::PassLevel();
    SendEvent("DelayFinished");
}

void GameManager::AutoRestartLevel() { AutoRestartLevelSequence(); }

Task GameManager::AutoRestartLevelSequence()
{
    LevelStopped.Raise();
    TimeManager::Pause();
    LevelTimer::FinishTimer();
    LevelPointer::Deactivate();
    LevelExit::SetAutoRestartReason();
    Views::Hide("GameMenu", true);
    co_await Delay::HideViewAnimation();
    SendEvent("DelayFinished");
}

void GameManager::SkipLevel()
{
    LevelStopped.Raise();
    LevelTimer::FinishTimer();
    const int32_t current = LevelsManager::CurrentLevel();
    const int32_t open = LevelsManager::OpenLevel();
    AnalyticsManager::OnLevelCompleted(current, current == open, true);
    if (current == open) LevelsManager::SetOpenLevel(open + 1);
    LevelExit::SetSkipReason();
}

void GameManager::RestartLevel()
{
    LevelStopped.Raise();
    LevelTimer::FinishTimer();
    LevelExit::SetRestartReason();
}

void GameManager::LevelToMenu()
{
    LevelStopped.Raise();
    LevelTimer::FinishTimer();
    LevelExit::SetMenuReason();
}

// Nothing is shown between levels on a desktop; the step stays so the flow keeps its shape.
void GameManager::InterstitialTime() { InterstitialTimeFinished(); }

void GameManager::ChooseNextLevel()
{
    if (LevelsManager::AllLevelsCompleted())
        LevelsManager::SetCurrentLevel(LevelsManager::GetRandomLevel());
    else
        LevelsManager::SetCurrentLevel(LevelsManager::CurrentLevel() + 1);
}

void GameManager::ExitLevel()
{
    PassBanner::Hide();
    Views::Hide("GameMenu", false);
    Views::Hide("PauseMenu", false);
    TimeManager::Unpause();
    AudioManager::Unpause();
    switch (LevelExit::CurrentReason) {
    case LevelExit::Reason::Pass:
        LevelTimer::ResetTimer();
        ChooseNextLevel();
        SendEvent("PassLevelExit");
        break;
    case LevelExit::Reason::AutoRestart: SendEvent("AutoRestartLevelExit"); break;
    case LevelExit::Reason::Skip:
        LevelTimer::ResetTimer();
        ChooseNextLevel();
        SendEvent("SkipLevelExit");
        break;
    case LevelExit::Reason::Restart: SendEvent("RestartLevelExit"); break;
    case LevelExit::Reason::Menu:
        LevelTimer::ResetTimer();
        SendEvent("MenuLevelExit");
        break;
    case LevelExit::Reason::Undefined: break;
    }
}

void GameManager::UnloadLevel() { UnloadLevelSequence(); }

Task GameManager::UnloadLevelSequence()
{
    if (World::Get().SceneCount() < 2) {
        Log::Error("GameManager: no level is loaded to unload");
        co_return;
    }
    SceneOperationPtr op = World::Get().UnloadSceneAsync(1);
    while (!op->isDone) co_await Wait::NextFrame();
    if (!Succeeded(op, "unloading the level")) co_return;
    SendEvent("LevelUnloaded");
}

void GameManager::UnloadAssets() { UnloadAssetsSequence(); }

Task GameManager::UnloadAssetsSequence()
{
    if (firstLaunch) {
        co_await Delay::FirstLaunch();
        firstLaunch = false;
    } else {
        SceneOperationPtr op = World::Get().ReleaseUnusedAssetsAsync();
        while (!op->isDone) co_await Wait::NextFrame();
        if (LevelExit::CurrentReason == LevelExit::Reason::Menu) {
            Views::Hide("MainMenu", true);
            co_await Delay::HideViewAnimation();
        }
    }
    SendEvent("AssetsUnloaded");
}

void GameManager::MainMenu()
{
    Views::Show("MainMenu", false);
    MobileNotifications::RequestPermissionIfNeeded([] { SendEvent("NotificationPermissionFinished"); });
}

void GameManager::SettingsMenu() { Views::Show("SettingsMenu", true); }

void GameManager::QuitMenu() { Views::Show("QuitMenu", true); }

HK_REGISTER_COMPONENT(GameManager);

} // namespace hk
