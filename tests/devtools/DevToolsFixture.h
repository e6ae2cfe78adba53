// The developer tools without a game behind them: stored flags in a map, remote settings that the
// test fetches (allowing developer mode or not), a console and options object made afresh.
#pragma once

#include "devtools/DevToolHooks.h"
#include "devtools/DeveloperMode.h"
#include "devtools/SRHelper.h"
#include "devtools/SROptions.h"
#include "engine/console/Console.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace hk::test {

class DevToolsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = DevToolHooks::Current();
        DevToolHooks& hooks = DevToolHooks::Current();
        hooks.readFlag = [this](const std::string& k) { return flags[k]; };
        hooks.writeFlag = [this](const std::string& k, bool v) {
            flags[k] = v;
            ++writes[k];
        };
        hooks.remoteFetched = [this] { return fetched; };
        hooks.developerModeAvailable = [this] { return available; };
        hooks.remoteSettingsFetched = &fetchedEvent;
        hooks.isTvDevice = [this] { return television; };
        SRHelper::ResetForTests();
        SROptions::ResetForTests();
        DeveloperMode::ResetForTests();
        world = std::make_unique<TestWorld>();
    }
    void TearDown() override
    {
        world.reset();
        SROptions::ResetForTests();
        DeveloperMode::ResetForTests();
        SRHelper::ResetForTests();
        DevToolHooks::Current() = saved;
    }

    // The main scene's developer objects (and any others given), started.
    void Boot(nlohmann::json extra = nlohmann::json::array())
    {
        nlohmann::json objects = nlohmann::json::array({
            {{"name", "SRHelper"}, {"components", {{{"type", "SRHelper"}}}}},
            {{"name", "DeveloperMode"}, {"components", {{{"type", "DeveloperMode"}}}}},
        });
        for (auto& o : extra) objects.push_back(o);
        world->scenes["DevTools"] = {{"objects", objects}};
        std::string error;
        ASSERT_TRUE(world->world.LoadSceneNow("DevTools", &error)) << error;
        world->Step();
    }
    // The remote settings arrive.
    void Fetch(bool allowsDeveloperMode)
    {
        fetched = true;
        available = allowsDeveloperMode;
        fetchedEvent.Raise();
    }
    static bool Pinned(const std::string& category, const std::string& name)
    {
        const ConsoleOption* o = Console::FindOption(category, category + " " + name);
        return o && o->pinned;
    }
    static SROptions& Options() { return *SROptions::Current(); }

    DevToolHooks saved;
    std::map<std::string, bool> flags;
    std::map<std::string, int> writes;
    bool fetched = false;
    bool available = false;
    bool television = false;
    Event<> fetchedEvent;
    std::unique_ptr<TestWorld> world;
};

} // namespace hk::test
