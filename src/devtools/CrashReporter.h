// CrashReporter: the crash-report client of the desktop build. A report (the exception's type and
// message, the custom attributes set so far, the time) is appended as one JSON line to
// "crash-reports.jsonl" in the data folder, where a tester or an uploader picks it up.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

#include <exception>
#include <map>
#include <string>

namespace hk {

class CrashReporter : public Component {
public:
    static constexpr const char* ReportsFile = "crash-reports.jsonl";

    void SetCustomAttribute(const std::string& key, const std::string& value);
    // False (and a log line) when the report could not be written.
    bool Report(const std::exception& exception);

    const std::map<std::string, std::string>& Attributes() const { return attributes; }
    static void Reflect(Fields<CrashReporter>&) {}

private:
    std::map<std::string, std::string> attributes;
};

// CrashReportTest: a test button's target that sends one crash report through the reporter of the
// same object. Nothing happens at start; the console's "Dev" options carry its button.
class CrashReportTest : public Component {
public:
    static inline CrashReportTest* instance = nullptr;
    void TestException();
    static void Reflect(Fields<CrashReportTest>& f) { f.Method("TestException", &CrashReportTest::TestException); }
    void Awake() override;
    void OnDestroy() override;
};

} // namespace hk
