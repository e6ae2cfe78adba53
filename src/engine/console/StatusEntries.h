// Status entries: what a part of the game reports about itself, as one log line and one live console
// entry per (category, name). Any layer may report, from the first frame; the developer tools
// (SRHelper) lay the standard entries out and pin them while developer mode is on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hk::StatusEntries {

struct Entry {
    int definition = -1;       // the console option's id
    std::string category;
    std::string displayedName; // category + " " + name
    std::shared_ptr<std::optional<std::string>> text; // empty until first set; shared with the console's getter
};

const std::vector<Entry>& All();

// Sets the entry and writes "category name: text[, logText]".
void Report(const std::string& category, const std::string& name, const std::string& text, const std::string& logText = {});
// Sets the entry only.
void ReportNotLog(const std::string& category, const std::string& name, const std::string& text);
// Writes "category name: logText" only.
void ReportLog(const std::string& category, const std::string& name, const std::string& logText);
// Lays out an entry without a value; an existing one is left as it is.
void CreateIfNeeded(const std::string& category, const std::string& name);
// The entry's current text, or nullptr if it has none.
const std::string* Text(const std::string& category, const std::string& name);
// Forgets every entry and resets the console (tests).
void Reset();

} // namespace hk::StatusEntries
