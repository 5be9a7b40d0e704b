// The fuzz target's run (Fuzz/UIFieldsRun.h) on stored fields a damaged file could hold: each returns, within the
// vertex limit.
#include "Packages/UI/Fuzz/UIFieldsRun.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace UIGraphicsTest {
using namespace VexilEngine;

namespace {

// The fields in the run's order.
struct Fields {
    // The defaults describe an ordinary sprite and element, so a case needs to set only the fields
    // it damages.
    uint16_t sx = 0, sy = 0, sw = 15, sh = 15;
    float border[4] = {0, 0, 0, 0};
    float pixelsPerUnit = 100;
    float size[2] = {100, 100}, pivot[2] = {0.5f, 0.5f};
    int32_t type = 0, method = 0;
    float amount = 1;
    int32_t origin = 0;
    uint8_t clockwise = 1, preserve = 0, center = 1, outline = 0;
    float distance[2] = {1, -1}, color[4] = {0, 0, 0, 0.5f};
    uint8_t graphicAlpha = 1, showMask = 1;
    float rawSize[2] = {50, 50}, rawPivot[2] = {0.5f, 0.5f}, uv[4] = {0, 0, 1, 1};
    float threshold = 0.5f, point[2] = {0, 0};

    // Values are appended one by one, not as the struct's memory, because the struct may hold
    // padding, for example after showMask. The result is 134 bytes in the machine's byte order. A
    // field added here must go in at the place where the run reads it.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        auto put = [&out](const auto& value) {
            const auto* p = reinterpret_cast<const uint8_t*>(&value);
            out.insert(out.end(), p, p + sizeof(value));
        };
        put(sx), put(sy), put(sw), put(sh);
        for (float b : border)
            put(b);
        put(pixelsPerUnit), put(size[0]), put(size[1]), put(pivot[0]), put(pivot[1]);
        put(type), put(method), put(amount), put(origin), put(clockwise), put(preserve), put(center), put(outline);
        put(distance[0]), put(distance[1]);
        for (float c : color)
            put(c);
        put(graphicAlpha), put(showMask), put(rawSize[0]), put(rawSize[1]), put(rawPivot[0]), put(rawPivot[1]);
        for (float u : uv)
            put(u);
        put(threshold), put(point[0]), put(point[1]);
        return out;
    }
};

TEST_F(UIGraphicsTest, DamagedStoredFieldsReturnWithinTheVertexLimit)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Texture2D* texture = MakeSplitTexture(16, 16, 8, Color{1, 1, 1, 0.2f}, Color{1, 1, 1, 0.9f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Fields> cases;
    cases.push_back({});
    Fields tiledHuge;
    // An enormous area with a tiny sprite rectangle asks for far more tiles than a mesh can hold,
    // and the outline multiplies the vertices again.
    tiledHuge.type = 2, tiledHuge.size[0] = 1e9f, tiledHuge.size[1] = 1e9f, tiledHuge.sw = 1, tiledHuge.sh = 1;
    tiledHuge.outline = 1;
    cases.push_back(tiledHuge);
    Fields tiledBorders = tiledHuge;
    // Borders of 64 on each side are wider than the 16 pixel texture, so no middle is left to
    // tile.
    tiledBorders.size[0] = tiledBorders.size[1] = 300;
    for (float& b : tiledBorders.border)
        b = 64;
    cases.push_back(tiledBorders);
    Fields nans;
    // Not-a-number fails each ordered comparison, so a plain range check written as two
    // comparisons lets it through; these fields try that in the fill, the geometry and the hit
    // test.
    nans.type = 3, nans.method = 4, nans.amount = nan, nans.size[0] = nan, nans.pivot[1] = inf,
    nans.pixelsPerUnit = nan;
    nans.distance[0] = nan, nans.uv[2] = nan, nans.threshold = nan;
    cases.push_back(nans);
    Fields outOfRange;
    // Enum numbers outside their lists, a negative size and a huge texture coordinate, as raw
    // integers and floats in a file can hold them.
    outOfRange.type = 77, outOfRange.method = -3, outOfRange.origin = 1 << 30, outOfRange.rawSize[0] = -5;
    outOfRange.uv[2] = 1e30f;
    cases.push_back(outOfRange);
    Fields tinyUnits = tiledHuge;
    // Dividing by so small a unit scale makes sizes overflow, here together with a negative
    // border.
    tinyUnits.pixelsPerUnit = 1e-30f;
    tinyUnits.border[0] = -1e30f;
    cases.push_back(tinyUnits);
    Fields radial;
    radial.type = 3, radial.method = 3, radial.origin = -7, radial.amount = 0.3f, radial.clockwise = 0;
    radial.threshold = 0.1f;
    cases.push_back(radial);
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::vector<uint8_t> bytes = cases[i].Bytes();
        EXPECT_TRUE(
            VexilEngine::UI::Fuzz::RunStoredFields(canvas->get_transform(), texture, bytes.data(), bytes.size()))
            << i;
        // Runs the pending canvas updates between cases, so what one case queued is worked off
        // before the next one starts.
        Canvas::SendWillRenderCanvases();
    }
    // Short inputs read zeros past their end.
    const uint8_t few[3] = {1, 2, 3};
    EXPECT_TRUE(VexilEngine::UI::Fuzz::RunStoredFields(canvas->get_transform(), texture, few, sizeof(few)));
}

}  // namespace
}  // namespace UIGraphicsTest
