// A mapped file that another program shortens while it is being read would
// end the process with SIGBUS at the first page past its new end. While a
// mapping is registered here, such a fault instead puts zero-filled pages over
// the part that is gone and marks the mapping as cut, so that the reader can
// report the change as an error. Faults anywhere else go on as before.
#pragma once

#include <cstddef>

namespace tarnwick::app {

// A slot for the mapping, or -1 when every slot is taken (the mapping is then
// unguarded). Call before the mapping is first read.
int guardMapping(const char* begin, size_t size);
// Call before the mapping is unmapped.
void releaseMapping(int slot);
// True when a fault found the mapping's file shorter than the mapping.
bool mappingWasCut(int slot);

}  // namespace tarnwick::app
