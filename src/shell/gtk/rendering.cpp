#include "shell/gtk/rendering.h"

#include <epoxy/gl.h>

#include <string>

namespace tarnwick::shell::gtk {
namespace {

// The renderer name of a GL context made on the display; empty when the
// display has no GL at all (GTK then draws with cairo by itself).
std::string glRendererName(GdkDisplay* display) {
    GError* error = nullptr;
    if (!gdk_display_prepare_gl(display, &error)) {
        g_clear_error(&error);
        return {};
    }
    GdkGLContext* context = gdk_display_create_gl_context(display, &error);
    if (context == nullptr || !gdk_gl_context_realize(context, &error)) {
        g_clear_error(&error);
        g_clear_object(&context);
        return {};
    }
    gdk_gl_context_make_current(context);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name != nullptr ? name : "";
    gdk_gl_context_clear_current();
    g_object_unref(context);
    return renderer;
}

}  // namespace

bool isSoftwareRenderer(std::string_view renderer) {
    for (std::string_view emulator : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "lavapipe"}) {
        if (renderer.find(emulator) != std::string_view::npos) return true;
    }
    return false;
}

Rendering chooseRendering(GdkDisplay* display) {
    static const Rendering chosen = [display] {
        const std::string renderer = glRendererName(display);
        if (!renderer.empty() && !isSoftwareRenderer(renderer)) return Rendering::Hardware;
        // Read when GTK makes a window's renderer, so it is set before the
        // first window is shown; a renderer the user names stays.
        g_setenv("GSK_RENDERER", "cairo", FALSE);
        return Rendering::Software;
    }();
    return chosen;
}

}  // namespace tarnwick::shell::gtk
