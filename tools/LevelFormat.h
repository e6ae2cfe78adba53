// The house layout of level, prefab and scene files: short values on one line, long ones broken
// over lines, numbers written as a person writes them (1.55, not 1.5500000000000003).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace hk::tools {

// Decimal places kept: finer than any level needs (a thousandth of a millimetre on a 14 m field).
constexpr int FormatDecimals = 5;
// A value goes on one line when it fits this many columns, indentation included.
constexpr int FormatWidth = 120;

// The text of a JSON document in the house layout, ending with a newline. Key order is kept.
std::string FormatJson(const nlohmann::ordered_json& doc);
// A number rounded to FormatDecimals places, in its shortest form ("7", "-0.25", "1.55").
std::string FormatNumber(double value);

} // namespace hk::tools
