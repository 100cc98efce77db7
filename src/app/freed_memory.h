// Gives memory freed by a large piece of work back to the system. The model
// of a large sample is freed on the worker that built it, whose allocator
// keeps the pages for that thread; the record that follows is copied on the
// window's thread, which would otherwise need as much again.
#pragma once

namespace tarnwick::app {

void returnFreedMemory();

}  // namespace tarnwick::app
