#include "engine/platform/Platform.h"

#include "support/RunGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace hk {

// The window's renderer is decided without OpenGL where no GPU could drive it: a device folder
// with no GPU node says so, and any one node (Mesa's render or card node, NVIDIA's own) is a GPU.
TEST(RendererChoice, GpuDeviceNodesDecideWhetherOpenGlIsAsked)
{
    namespace fs = std::filesystem;
    struct Case {
        std::vector<std::string> files;
        bool gpu;
    };
    const Case cases[] = {
        {{}, false},
        {{"null", "snd/controlC0", "nvidiactl", "nvidia-modeset", "dri/by-path"}, false},
        {{"dri/renderD128"}, true},
        {{"dri/card0"}, true},
        {{"nvidia0", "nvidiactl"}, true},
    };
    for (const Case& c : cases) {
        const fs::path root = test::FreshFolder("gpunodes");
        fs::create_directories(root / "dri");
        for (const std::string& f : c.files) {
            fs::create_directories((root / f).parent_path());
            std::ofstream(root / f).put('\n');
        }
        EXPECT_EQ(Platform::GpuDeviceNodesPresent(root.string()), c.gpu) << ::testing::PrintToString(c.files);
    }
    EXPECT_FALSE(Platform::GpuDeviceNodesPresent((fs::path(test::FreshFolder("gpunodes")) / "missing").string()));
}

} // namespace hk
