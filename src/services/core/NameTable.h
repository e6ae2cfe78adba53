// Enumerations named as their outside services name them: one table per enumeration, read both ways.
#pragma once

#include <string>
#include <utility>

namespace hk {

// The name of `value` in `table` (pairs of value and name), or `fallback` when it is not listed.
template <class E, class Table>
const char* NameOf(const Table& table, E value, const char* fallback)
{
    for (const auto& [v, name] : table) {
        if (v == value) return name;
    }
    return fallback;
}

// The value named `text`; false when the table has no such name.
template <class E, class Table>
bool ValueOf(const Table& table, const std::string& text, E& out)
{
    for (const auto& [v, name] : table) {
        if (text == name) {
            out = v;
            return true;
        }
    }
    return false;
}

// The default float-to-text conversion of console and log lines: the shortest text that reads
// back as the same float ("1", "2.5", "12.34").
std::string FloatText(float value);

} // namespace hk
