#pragma once

// The process-wide operator new count of tests/support, under the benchmarks' name. Include it
// in exactly one source file of a benchmark executable.

#include "support/AllocationCounter.h"

namespace bench {
using allocation::NewCallCount;
} // namespace bench
