// The crash-report test sends one report, with its custom attribute, through the reporter of its
// object when the console's button is pressed, and nothing at start.
#include "DevToolsFixture.h"

#include "devtools/CrashReporter.h"
#include "engine/platform/DataFolder.h"
#include "support/RunGame.h"

#include <fstream>

using namespace hk;
using hk::test::DevToolsFixture;

TEST_F(DevToolsFixture, TheConsoleButtonSendsOneCrashReportWithItsAttribute)
{
    std::string folder = hk::test::FreshFolder("devtools-crash");
    std::string error;
    ASSERT_TRUE(DataFolder::Init(folder, error)) << error;
    Boot(nlohmann::json::array({{{"name", "Crash"}, {"components", {{{"type", "CrashReporter"}}, {{"type", "CrashReportTest"}}}}}}));
    std::string path = DataFolder::File(CrashReporter::ReportsFile);
    EXPECT_FALSE(std::ifstream(path).good()); // nothing at start
    ConsoleOption* button = Console::FindOption("Dev", "Send Test Crash Report");
    ASSERT_NE(button, nullptr);
    button->invoke();
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    nlohmann::json report = nlohmann::json::parse(line);
    EXPECT_EQ(report["message"], "Crash report test exception");
    EXPECT_EQ(report["attributes"]["attribute"], "attribute value");
    EXPECT_FALSE(std::getline(in, line));
}
