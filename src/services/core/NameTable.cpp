/*
 * Formats a float with the standard library's to_chars, which ignores the locale, and falls back
 * to "0".
 */
#include "services/core/NameTable.h"

#include <charconv>

namespace hk {

std::string FloatText(float value)
{
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

} // namespace hk
