#include "devtools/CrashReporter.h"

#include "engine/console/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <typeinfo>

namespace hk {

void CrashReporter::SetCustomAttribute(const std::string& key, const std::string& value) { attributes[key] = value; }

bool CrashReporter::Report(const std::exception& exception)
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line{{"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
                        {"type", typeid(exception).name()},
                        {"message", exception.what()},
                        {"attributes", attributes}};
    std::string path = DataFolder::File(ReportsFile);
    std::ofstream out(path, std::ios::app);
    out << line.dump() << '\n';
    out.flush();
    if (!out) {
        Log::Error("Crash report not written to " + path);
        return false;
    }
    Log::Info(std::string("Crash report sent: ") + exception.what());
    return true;
}

void CrashReportTest::Awake()
{
    instance = this;
    if (Console::FindOption("Dev", "Send Test Crash Report")) return;
    ConsoleOption button;
    button.kind = ConsoleOptionKind::Action;
    button.category = "Dev";
    button.name = "Send Test Crash Report";
    button.invoke = [] {
        if (instance) instance->TestException();
    };
    Console::AddOption(std::move(button));
}

void CrashReportTest::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void CrashReportTest::TestException()
{
    CrashReporter* reporter = gameObject().GetComponent<CrashReporter>();
    if (!reporter) {
        Log::Warn("CrashReportTest: no CrashReporter on " + gameObject().name);
        return;
    }
    reporter->SetCustomAttribute("attribute", "attribute value");
    try {
        throw std::runtime_error("Crash report test exception");
    } catch (const std::exception& e) {
        reporter->Report(e);
    }
}

HK_REGISTER_COMPONENT(CrashReporter);
HK_REGISTER_COMPONENT(CrashReportTest);

} // namespace hk
