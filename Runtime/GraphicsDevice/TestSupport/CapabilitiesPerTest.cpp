// In the device's test program, every test ends with the capabilities put back as it found them. The base device
// reads the process's capabilities (quads drawn natively or through an index buffer, immediate geometry through
// the dynamic buffer or its own), and creating a real device in a test fills them with that device's; so each
// test starts with the program's own, whatever ran before it.
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <gtest/gtest.h>

namespace {

class CapabilitiesPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { m_Saved = GetGraphicsCaps(); }
    void OnTestEnd(const ::testing::TestInfo&) override { GetGraphicsCaps() = m_Saved; }
    GraphicsCaps m_Saved;
};
[[maybe_unused]] const bool kCapabilitiesPerTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CapabilitiesPerTest);
    return true;
}();

}  // namespace
