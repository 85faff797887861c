// Counts heap allocations made between Start and Stop, on this thread.
#pragma once

namespace alloc_counter {

void Start();
// Returns the number of allocations since Start.
long Stop();

}  // namespace alloc_counter
