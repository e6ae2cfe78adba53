// The device profile (--device FILE): what a phone or television would tell the game about itself
// (platform, television, memory, graphics, screen density, refresh rate, screen size, network,
// attribution and notification records), so every device branch runs on a desktop.
#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace hk::Device {

// Reads the profile; an empty path leaves the desktop defaults.
bool Load(const std::string& path, std::string& error);
// The same from text already read; `name` is the file named in errors.
bool Parse(const std::string& text, const std::string& name, std::string& error);
const nlohmann::json& Profile();
void SetProfile(nlohmann::json profile); // tests

// A value of the profile, or `fallback` when the profile does not say or says something that does
// not fit a T (a number too large for an int is not cast into one).
template <class T>
T Get(const std::string& key, T fallback)
{
    const nlohmann::json& p = Profile();
    auto it = p.find(key);
    if (it == p.end() || it->is_null()) return fallback;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (!it->is_number()) return fallback;
        const double v = it->get<double>();
        const double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
        const double max = static_cast<double>(std::numeric_limits<T>::max());
        // For an integer T, max + 1 is a power of two: below it every value truncates into range.
        const bool fits = std::is_integral_v<T> ? (v > lowest - 1.0 && v < max + 1.0) : (v >= lowest && v <= max);
        if (!fits) return fallback;
    }
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}
inline bool Has(const std::string& key) { return Profile().contains(key); }

} // namespace hk::Device
