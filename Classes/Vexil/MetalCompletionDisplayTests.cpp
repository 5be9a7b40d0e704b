// The frame number the shell's completion handler reports from the command queue's thread; run under the
// thread sanitizer.
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceMTL.h"
#include "Classes/Vexil/TestSupport/MetalDisplayTestSupport.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"

namespace {

using namespace MetalDisplayTest;

TEST_F(MetalDisplayFixture, TheCompletionHandlerStoresEachFramesNumberInTheDevice)
{
    Recreate(0, 0);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    for (int frame = 0; frame < 3; ++frame)
        RunFrame(grey);
    Surface().commandQueue->waitIdle();
    const int32_t counter = MetalFrameCounter();
    EXPECT_GE(counter, 3);
    EXPECT_EQ(GetGfxDeviceMetal() != nullptr, true);
    // The device's ring knows the last completed frame: the one just committed.
    EXPECT_EQ(MetalCompletedFrame(), counter);
}

}  // namespace
