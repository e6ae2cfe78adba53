#include "engine/console/StatusEntries.h"

#include "engine/console/Console.h"
#include "engine/core/Log.h"

namespace hk::StatusEntries {

namespace {

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

Entry& FindOrCreate(const std::string& category, const std::string& name)
{
    std::string displayed = category + " " + name;
    for (Entry& e : Entries()) {
        if (e.category == category && e.displayedName == displayed) return e;
    }
    Entry e;
    e.category = category;
    e.displayedName = displayed;
    e.text = std::make_shared<std::optional<std::string>>();
    ConsoleOption def;
    def.name = displayed;
    def.category = category;
    def.sortPriority = 0;
    def.get = [cell = e.text] { return cell->value_or(std::string()); };
    def.set = [cell = e.text](const std::string& v) { *cell = v; };
    e.definition = Console::AddOption(std::move(def));
    Entries().push_back(std::move(e));
    return Entries().back();
}

} // namespace

const std::vector<Entry>& All() { return Entries(); }

void ReportNotLog(const std::string& category, const std::string& name, const std::string& text)
{
    Entry& e = FindOrCreate(category, name);
    Console::Option(e.definition)->set(text);
    Console::ValueChanged(e.definition);
}

void Report(const std::string& category, const std::string& name, const std::string& text, const std::string& logText)
{
    ReportNotLog(category, name, text);
    std::string line = category + " " + name + ": " + text;
    if (!logText.empty()) line += ", " + logText;
    Log::Info(line);
}

void ReportLog(const std::string& category, const std::string& name, const std::string& logText)
{
    Log::Info(category + " " + name + ": " + logText);
}

void CreateIfNeeded(const std::string& category, const std::string& name) { FindOrCreate(category, name); }

const std::string* Text(const std::string& category, const std::string& name)
{
    std::string displayed = category + " " + name;
    for (const Entry& e : Entries()) {
        if (e.category == category && e.displayedName == displayed) return e.text->has_value() ? &**e.text : nullptr;
    }
    return nullptr;
}

void Reset()
{
    Entries().clear();
    Console::Reset();
}

} // namespace hk::StatusEntries
