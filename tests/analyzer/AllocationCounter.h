// Counts heap allocations between start and stop, for the checks that a hot path
// allocates nothing. Qt's containers and strings take their memory from malloc,
// not from operator new, so malloc itself is counted (operator new of the C++
// library ends there too).
#pragma once

namespace sonoview::test {

void startCountingAllocations();
// Stops counting and returns how many allocations were made since the start.
long stopCountingAllocations();

}  // namespace sonoview::test
