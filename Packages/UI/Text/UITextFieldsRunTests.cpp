// The fuzz target's text run (Fuzz/UITextFieldsRun.h) on stored fields a damaged file could hold: each returns,
// within the vertex limit.
#include "Packages/UI/Fuzz/UIFieldsSeeds.h"
#include "Packages/UI/Fuzz/UITextFieldsRun.h"
#include "Packages/UI/Text/TestSupport/UITextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace UITextTest {

namespace {

// Appends n raw bytes with no padding, alignment or conversion, so a number lands in the machine's
// own byte order. The other helpers here all end in this one, which makes the order of the calls
// the layout of the input.
void Put(std::vector<uint8_t>& out, const void* p, size_t n)
{
    out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
}
// The argument's type sets the width written: a float or an int32_t takes four bytes, a uint16_t
// two. A bare whole number would go in as an int, so calls with such literals name the type, as in
// Put<uint8_t>(bytes, 6).
template <class T>
void Put(std::vector<uint8_t>& out, T value)
{
    Put(out, &value, sizeof(value));
}

// Font settings in the run's order.
void PutFontData(std::vector<uint8_t>& out, int32_t size, int32_t style, uint8_t bestFit, int32_t minSize,
                 int32_t maxSize, int32_t alignment, int32_t wrap, int32_t overflow, float spacing)
{
    // The block is 35 bytes: this byte, five four-byte fields with the one-byte bestFit among
    // them, a second single byte and three more four-byte fields. A field added or moved here
    // shifts all that follows it in the input.
    Put<uint8_t>(out, 1);
    Put(out, size), Put(out, style), Put(out, bestFit), Put(out, minSize), Put(out, maxSize), Put(out, alignment);
    Put<uint8_t>(out, 1);
    Put(out, wrap), Put(out, overflow), Put(out, spacing);
}

// A count of UTF-16 units comes first, then the units with no terminator: u"Hello" takes 2 + 10
// bytes. The count has 16 bits, so a text must stay below 65536 units.
void PutString(std::vector<uint8_t>& out, const std::u16string& text)
{
    Put<uint16_t>(out, uint16_t(text.size()));
    Put(out, text.data(), text.size() * 2);
}

class UITextFieldsRunTest : public UITextTest {};

TEST_F(UITextFieldsRunTest, DamagedTextAndFieldStoresReturnWithinTheVertexLimit)
{
    VexilEngine::Canvas* canvas = MakeCanvas("Canvas");
    VexilEngine::Font* font = MakeDynamicFont();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float w, h;
        int32_t size, style, minSize, maxSize, alignment, wrap, overflow;
        float spacing;
        std::u16string text;
        int32_t content, line, validation, limit, caret, select;
        float blink;
    };
    const std::u16string longText(4096, u'W');
    // The first case is ordinary. The others mix huge rectangles, NaN, negative numbers and a
    // minimum size of 500 above a maximum of 2.
    for (const Case& c : {
             Case{200, 40, 14, 0, 10, 40, 0, 0, 0, 1, u"Hello", 0, 0, 0, 0, 3, 1, 1.7f},
             Case{1e9f, 1e9f, 300, 3, 0, 300, 8, 1, 1, 1, longText, 5, 2, 4, 3, 1 << 30, -5, 0},
             Case{nan, -5, -7, 77, -1, 1 << 30, -3, 9, -9, nan, u"a\nb<color=#zz>c</b>", 99, 7, -4, -1, -1, 99, nan},
             Case{10, 10, 500, 1, 500, 2, 4, 0, 0, -3, u"\x01\x7f\t", 8, 1, 1, 5, 2, 1, -1},
         }) {
        std::vector<uint8_t> bytes;
        Put(bytes, c.w), Put(bytes, c.h), Put(bytes, 0.5f), Put(bytes, 0.5f);
        PutFontData(bytes, c.size, c.style, 1, c.minSize, c.maxSize, c.alignment, c.wrap, c.overflow, c.spacing);
        PutString(bytes, c.text);
        Put(bytes, c.w), Put(bytes, c.h), Put(bytes, 0.5f), Put(bytes, 0.5f);
        Put(bytes, c.w), Put(bytes, c.h), Put(bytes, 0.5f), Put(bytes, 0.5f);
        PutFontData(bytes, c.size, c.style, 0, c.minSize, c.maxSize, c.alignment, c.wrap, c.overflow, c.spacing);
        Put(bytes, c.content), Put<int32_t>(bytes, 0), Put<char16_t>(bytes, u'*'), Put<int32_t>(bytes, 0);
        Put(bytes, c.line), Put<uint8_t>(bytes, 1), Put(bytes, c.validation), Put(bytes, c.limit), Put(bytes, c.blink);
        // The long case writes 4096 units in its first text but 512 here.
        PutString(bytes, c.text.substr(0, 512));
        Put(bytes, c.caret), Put(bytes, c.select);
        // Must equal the number of entries the loop below writes.
        Put<uint8_t>(bytes, 6);
        for (uint16_t key : {uint16_t(276), uint16_t(8), uint16_t(127), uint16_t(275), uint16_t(0), uint16_t(273)}) {
            Put(bytes, key), Put<uint16_t>(bytes, u'x'), Put<uint8_t>(bytes, 3);
        }
        EXPECT_TRUE(VexilEngine::UI::Fuzz::RunTextFields(canvas->get_transform(), font, bytes.data(), bytes.size()))
            << c.size;
        VexilEngine::Canvas::SendWillRenderCanvases();
    }
    // Three bytes are fewer than one float, so not even the first field can be read whole.
    const uint8_t few[3] = {1, 2, 3};
    EXPECT_TRUE(VexilEngine::UI::Fuzz::RunTextFields(canvas->get_transform(), font, few, sizeof(few)));
    EXPECT_TRUE(VexilEngine::UI::Fuzz::RunTextFields(canvas->get_transform(), nullptr, few, sizeof(few)));
}

// The fuzz target's seeds: the plain input is read whole by the runs, each field where it was made, and every seed
// (each field at each of its extremes) runs within the runs' checks.
TEST_F(UITextFieldsRunTest, TheFuzzSeedsReadEveryFieldWhereItWasMadeAndRunWithinTheChecks)
{
    VexilEngine::Canvas* canvas = MakeCanvas("Canvas");
    VexilEngine::Font* font = MakeDynamicFont();
    VexilEngine::Texture2D* texture = MakeTexture(16, 16, VexilEngine::Color{1, 1, 1, 0.5f});
    using namespace VexilEngine::UI::Fuzz;
    const auto seeds = MakeUIFieldSeeds(canvas->get_transform(), texture, font);
    // An assertion, not an expectation, because seeds[0] is used below.
    ASSERT_GT(seeds.size(), 1u);
    const std::vector<uint8_t>& plain = seeds[0].second;
    std::vector<FieldSpot> fields;
    FieldBytes in{plain.data(), plain.size()};
    in.fields = &fields;
    EXPECT_TRUE(RunUIFields(canvas->get_transform(), texture, font, in));
    // A remainder would mean that the seed maker writes more than the run reads.
    EXPECT_EQ(in.at, plain.size());
    size_t extremes = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        extremes += FieldExtremes(fields[i]).size();
        if (i > 0) {
            // No gap and no overlap: a field at 4 of size 4 puts the next at 8.
            EXPECT_EQ(fields[i].at, fields[i - 1].at + fields[i - 1].size) << i;
        }
    }
    // Fields with 2, 3 and 2 extremes would give 1 + 7 = 8 seeds.
    EXPECT_EQ(seeds.size(), 1 + extremes);
    for (const auto& [name, bytes] : seeds) {
        // A new reader for each seed, as reading moves its position.
        FieldBytes seed{bytes.data(), bytes.size()};
        EXPECT_TRUE(RunUIFields(canvas->get_transform(), texture, font, seed)) << name;
    }
}

}  // namespace
}  // namespace UITextTest
