// Checks for scene fields, bound with Fields::Field(name, member, check): a value that fails is a
// load error naming the file, object, component and field, before any of it reaches the physics.
//
//   f.Field("fallTime", &Apple::fallTime, Check::NonNegative);
//   f.Field("times", &Anvils::times, Check::Each(Check::NonNegative));
//   f.Field("direction", &Broom::direction, Check::OneOf({-1, 1}));
//
// Each check returns what is wrong with the value, or an empty text.
#pragma once

#include "engine/core/Math.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace hk::Check {

inline std::string Finite(float v) { return std::isfinite(v) ? std::string() : "must be a finite number"; }
inline std::string FiniteVec2(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) ? std::string() : "must be two finite numbers";
}
inline std::string NonNegative(float v) { return std::isfinite(v) && v >= 0.0f ? std::string() : "must be a finite number, 0 or more"; }
inline std::string Positive(float v) { return std::isfinite(v) && v > 0.0f ? std::string() : "must be a finite number above 0"; }
// Not below 0; infinity allowed (a limit that is never reached).
inline std::string NonNegativeOrInfinite(float v) { return v >= 0.0f ? std::string() : "must be 0 or more (or infinite)"; }

// One of the listed integers.
inline auto OneOf(std::initializer_list<int> allowed)
{
    return [list = std::vector<int>(allowed)](int v) {
        for (int a : list) {
            if (v == a) return std::string();
        }
        std::string text = "must be one of";
        for (size_t i = 0; i < list.size(); ++i) text += (i ? ", " : " ") + std::to_string(list[i]);
        return text;
    };
}

inline auto AtLeast(int min)
{
    return [min](int v) { return v >= min ? std::string() : "must be at least " + std::to_string(min); };
}

// `check` on every element; the error names the first element that fails.
template <class C>
auto Each(C check)
{
    return [check](const auto& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::string error = check(list[i]);
            if (!error.empty()) return "entry " + std::to_string(i) + ": " + error;
        }
        return std::string();
    };
}

// A list of at least `count` entries.
inline auto MinSize(size_t count)
{
    return [count](const auto& list) {
        if (list.size() >= count) return std::string();
        return count == 1 ? std::string("must not be empty") : "must hold at least " + std::to_string(count) + " entries";
    };
}

// Both checks; the first one's complaint wins.
template <class A, class B>
auto All(A first, B second)
{
    return [first, second](const auto& value) {
        std::string error = first(value);
        return error.empty() ? second(value) : error;
    };
}

} // namespace hk::Check
