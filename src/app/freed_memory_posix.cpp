#include "app/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarnwick::app {

void returnFreedMemory() {
#if defined(__GLIBC__)
    // Every thread's arena, not only the calling one's.
    malloc_trim(0);
#endif
}

}  // namespace tarnwick::app
