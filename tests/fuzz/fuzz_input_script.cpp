// Timed input scripts (--input): any text either parses into events with finite, ordered times or
// fails with a message naming the line.
#include "FuzzSupport.h"

#include "engine/input/InputScript.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hk::fuzz::Quiet();
    hk::InputScript script;
    std::string error;
    if (hk::InputScript::Parse(hk::fuzz::Text(data, size), "fuzz.input", script, error)) {
        double last = 0.0;
        for (const auto& e : script.events) {
            // What the parser accepts must be playable: a time that never comes blocks every later line.
            if (!std::isfinite(e.time) || e.time < last || e.id < 0) std::abort();
            last = e.time;
        }
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
