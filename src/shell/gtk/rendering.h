// Whether the window draws with the GPU or in software. Where OpenGL is only
// emulated on the processor (no GPU, or a display such as Xvfb or a remote
// one that offers none), drawing through it is slower and costs more memory
// than drawing with cairo: every GL context loads the emulator's compiler,
// and the web view's compositing layers go through it too.
#pragma once

#include <gdk/gdk.h>

#include <string_view>

namespace tarnwick::shell::gtk {

// True for the renderer names (GL_RENDERER) of the emulated drivers.
bool isSoftwareRenderer(std::string_view renderer);

enum class Rendering { Hardware, Software };

// Decides once per process, before the first window is shown: with software
// GL, GTK is asked for its cairo renderer (unless GSK_RENDERER already names
// one) and the caller turns the web view's compositing off.
Rendering chooseRendering(GdkDisplay* display);

}  // namespace tarnwick::shell::gtk
