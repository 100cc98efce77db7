/*
 * Has the C runtime's heap hand unused memory back to Windows.
 */
#include "app/freed_memory.h"

#include <malloc.h>

namespace tarnwick::app {

void returnFreedMemory() { _heapmin(); }

}  // namespace tarnwick::app
