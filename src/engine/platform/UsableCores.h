// The number of cores this process may run on: taskset and CI containers limit them, so this can
// be far below the machine's count.
#pragma once

namespace hk {

// At least 1.
unsigned UsableCores();

} // namespace hk
