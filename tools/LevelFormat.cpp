// The house layout of content files (see LevelFormat.h).
#include "LevelFormat.h"

#include <algorithm>
#include <cmath>

namespace hk::tools {

namespace {

using Json = nlohmann::ordered_json;

std::string Inline(const Json& v)
{
    if (v.is_number_float()) return FormatNumber(v.get<double>());
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Inline(v[i]);
        return s + "]";
    }
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Inline(it.value());
            first = false;
        }
        return s + "}";
    }
    return v.dump();
}

// `lead` is what stands before the value on its first line (indent and key), counted for the width.
void Write(const Json& v, int indent, size_t lead, std::string& out)
{
    std::string one = Inline(v);
    bool container = v.is_array() || v.is_object();
    if (!container || lead + one.size() <= static_cast<size_t>(FormatWidth) || v.empty()) {
        out += one;
        return;
    }
    std::string pad(static_cast<size_t>(indent + 2), ' ');
    bool scalars = v.is_array() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_primitive(); });
    if (scalars) {
        // A long list of plain values (layer names, points' numbers) fills its lines like text.
        out += "[\n";
        out += pad;
        size_t column = pad.size();
        for (size_t i = 0; i < v.size(); ++i) {
            std::string item = Inline(v[i]) + (i + 1 < v.size() ? "," : "");
            if (column > pad.size() && column + 1 + item.size() > static_cast<size_t>(FormatWidth)) {
                out += '\n';
                out += pad;
                column = pad.size();
            } else if (column > pad.size()) {
                out += ' ';
                ++column;
            }
            out += item;
            column += item.size();
        }
        out += '\n';
        out.append(static_cast<size_t>(indent), ' ');
        out += ']';
        return;
    }
    out += v.is_array() ? "[\n" : "{\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad;
        size_t keyLead = pad.size();
        if (v.is_object()) {
            std::string key = Json(it.key()).dump() + ": ";
            out += key;
            keyLead += key.size();
        }
        Write(it.value(), indent + 2, keyLead, out);
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ') + (v.is_array() ? "]" : "}");
}

} // namespace

std::string FormatNumber(double value)
{
    double scale = std::pow(10.0, FormatDecimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0; // no "-0"
    if (std::fabs(rounded) < 1e15 && rounded == std::floor(rounded)) return std::to_string(static_cast<long long>(rounded));
    // The shortest text that reads back as the same double: the rounding above makes it short.
    return Json(rounded).dump();
}

std::string FormatJson(const Json& doc)
{
    std::string out;
    Write(doc, 0, 0, out);
    return out + "\n";
}

} // namespace hk::tools
