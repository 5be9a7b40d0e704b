// The fuzz target's controls and layout run (Fuzz/UIControlsFieldsRun.h) on stored fields a damaged file could hold:
// each returns with every rectangle a finite number.
#include "Packages/UI/Fuzz/UIControlsFieldsRun.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace UILayoutTest {
using namespace VexilEngine;

namespace {

std::vector<uint8_t> FloatsOf(float value, size_t count)
{
    std::vector<uint8_t> out(count * sizeof(float));
    for (size_t i = 0; i < count; ++i)
        std::memcpy(out.data() + i * sizeof(float), &value, sizeof(float));
    return out;
}

class ControlFieldsTest : public UIGraphicsTest::UIGraphicsTest {};

TEST_F(ControlFieldsTest, DamagedControlAndLayoutFieldsLeaveEveryRectangleFinite)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Frame();
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            3.0e38f,
                            -1.0f,
                            0.0f,
                            1.0e-45f,
                            7.0f};
    for (float value : values) {
        const std::vector<uint8_t> bytes = FloatsOf(value, 200);
        EXPECT_TRUE(VexilEngine::UI::Fuzz::RunControlFields(canvas->get_transform(), bytes.data(), bytes.size()))
            << "every field from the bits of " << value;
    }
    // The three group kinds, each with its other bytes of one pattern.
    for (uint8_t kind = 0; kind < 3; ++kind) {
        for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x7F), uint8_t(0x80)}) {
            std::vector<uint8_t> bytes(800, fill);
            bytes[8] = kind;
            EXPECT_TRUE(VexilEngine::UI::Fuzz::RunControlFields(canvas->get_transform(), bytes.data(), bytes.size()))
                << "kind " << int(kind) << " fill " << int(fill);
        }
    }
    // Grids of huge but finite cells and spacing, whose sums overflow, and of a fixed count far beyond the
    // children (the other axis would have no cell, and the children are placed by dividing by it).
    struct GridCase {
        float cells;
        int32_t constraint;  // flexible, fixed columns, fixed rows
        int32_t count;
        int32_t axis;  // horizontal, vertical
    };
    const GridCase grids[] = {{1.0e24f, 0, 2, 0},          {-1.0e24f, 0, 2, 1},        {3.0e38f, 1, 2, 0},
                              {1.0e30f, 1, 2147483647, 0}, {100.0f, 2, 2147483647, 0}, {100.0f, 1, 2147483647, 1},
                              {100.0f, 2, 1000, 0}};
    for (const GridCase& g : grids) {
        std::vector<uint8_t> bytes = FloatsOf(g.cells, 200);
        const float side = 100.0f;
        const int32_t upperLeft = 0;
        std::memcpy(&bytes[0], &side, 4);  // the group's own size
        std::memcpy(&bytes[4], &side, 4);
        bytes[8] = 2;  // a grid; its cells and spacing keep the pattern
        std::memcpy(&bytes[9], &upperLeft, 4);
        std::memcpy(&bytes[13], &g.axis, 4);
        std::memcpy(&bytes[33], &g.constraint, 4);
        std::memcpy(&bytes[37], &g.count, 4);
        std::memset(&bytes[41], 0, 20);  // alignment, padding and the fitters' modes: none
        EXPECT_TRUE(VexilEngine::UI::Fuzz::RunControlFields(canvas->get_transform(), bytes.data(), bytes.size()))
            << "grid cells and spacing " << g.cells << ", constraint " << g.constraint << " of " << g.count << ", axis "
            << g.axis;
    }
    std::mt19937 random(1234);
    for (int run = 0; run < 200; ++run) {
        std::vector<uint8_t> bytes(random() % 600);
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        ASSERT_TRUE(VexilEngine::UI::Fuzz::RunControlFields(canvas->get_transform(), bytes.data(), bytes.size()))
            << "seeded run " << run;
    }
    EXPECT_TRUE(VexilEngine::UI::Fuzz::RunControlFields(canvas->get_transform(), nullptr, 0));
}

}  // namespace
}  // namespace UILayoutTest
