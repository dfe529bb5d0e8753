// Which OpenGL renderers count as software rasterisers, so a window draws with SDL's software
// renderer instead of theirs.

#include <string>

#include <gtest/gtest.h>

#include "engine/render/window.h"

namespace {

TEST(SoftwareRasteriser, NamesOfCpuRasterisersAreKnownAndGpusAreNot)
{
    struct Case {
        const char* gl_renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Gallium 0.4 on SWR", true},
        {"GDI Generic", true},
        {"Microsoft Basic Render Driver", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Apple M1", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::is_software_rasteriser(c.gl_renderer), c.software) << c.gl_renderer;
}

} // namespace
