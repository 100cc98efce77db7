// Which GL renderers count as drawn on the processor: those make the window
// fall back to cairo and the web view to no compositing.
#include "shell/gtk/rendering.h"

#include <gtest/gtest.h>

namespace tarnwick::shell::gtk {
namespace {

TEST(Rendering, OnlyEmulatedRenderersCountAsSoftware) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"Gallium 0.4 on SWR", true},
        // Hardware drivers built with LLVM name it too.
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"virgl (Intel(R) UHD Graphics 620)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

}  // namespace
}  // namespace tarnwick::shell::gtk
