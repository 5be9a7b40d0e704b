#pragma once
// The shell over the Metal device on the Metal stand-in: a headless application (64 x 48 points at scale 2, so
// a 128 x 96 drawable) whose shell found the stand-in's framework (SetMetalFrameworkForTests), Metal selected,
// the Metal device created through the engine's creation path and installed, the platform layer's Metal
// bridges and the shell's rendering hooks in place, and the main display given a view and a Metal surface
// record. The engine's present callback presents through the display manager. Cameras detached from a
// display are recorded.
#include "Platform/Metal/Metal.h"
#include "Platform/iOS/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class DisplayConnection;
class GfxDevice;
struct RenderSurfaceBase;
struct VexilDisplaySurfaceMTL;

namespace MetalDisplayTest {

class MetalDisplayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    DisplayConnection& Main();
    VexilDisplaySurfaceMTL& Surface();
    // Rebuilds the main display's surface with these parameters (0 or less: the system size).
    void Recreate(int32_t renderW, int32_t renderH, int32_t msaa = 0, int32_t srgb = 0, int32_t disableDepth = 0);
    // One whole frame as the application runs it: the prepare step, the device's frame, a colour clear, the
    // present (through the shell's callback), the end of the frame and the teardown that commits.
    void RunFrame(const float clearColor[4]);
    static int CountLines(const std::string& what);

    MTL::Ref<MTL::Device> m_MetalDevice;
    MTL::Ref<MTL::Bundle> m_Bundle;
    GfxDevice* m_Device = nullptr;
    std::unique_ptr<iOS::Window> m_Window;
    std::unique_ptr<iOS::View> m_View;
    static std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> s_Detached;
};

}  // namespace MetalDisplayTest
