/*
 * Checks that the field-by-field comparison used for each draw agrees with building two states and
 * comparing them. Each case starts from two equal draws, changes one thing in the second and asks
 * both ways, so the built states supply the expected answer and no case spells it out. The whole
 * table runs twice, from a fade of 0.25 and from a fade of zero, and a NaN fade is checked on its
 * own.
 */
#include "Runtime/Rendering/Internal/PassDrawState.h"

#include "Runtime/Renderers/TestSupport/PlainRendererTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

struct PropertiesRenderer : RendererTest::PlainRenderer {
    PropertiesRenderer() : PlainRenderer(kRendererUnknown) {}
    void SetCustomProperties(MaterialPropertyBlock* block) { m_CustomProperties = block; }
};

// The loops keep a pass applied while HasPassDrawState says the next draw has its state: it must answer what
// comparing the made states answers, for each field the state holds and for the fields it leaves out.
TEST(PassDrawState, HasPassDrawStateAnswersWhatComparingTheMadeStatesAnswers)
{
    // These bytes only lend distinct addresses: the state compares material and shader as pointers
    // and reads nothing through them.
    alignas(8) static char materials[2], shaders[2];
    MaterialPropertyBlock properties;
    properties.AddFloat(FastPropertyName::FromString("_Tint"), 0.5f);
    // The state takes in the block's hash, not its contents, so the hash is computed before any
    // draw uses the block.
    properties.ComputeHash();

    struct Draw {
        PropertiesRenderer renderer;
        VisibleRendererEntry entry{};
        RenderObjectRecord record{};
        uint32_t passType = 0;
        uint32_t passIndex = 0;
        // The record points at this draw's own entry, and the entry at its own renderer, so a
        // linked Draw must stay where it is: a copy would still point into the first one.
        void Link()
        {
            entry.renderer = &renderer;
            record.visibleEntry = &entry;
        }
    };
    auto base = [&](Draw& draw) {
        draw.record.material = reinterpret_cast<Vexil::Material*>(&materials[0]);
        draw.record.shader = reinterpret_cast<Shader*>(&shaders[0]);
        draw.record.subShaderIndexAndFlags = 1;
        draw.record.lightmapIndices = 0xFFFFFFFFu;
        draw.record.sortDistance = 3.0f;
        draw.entry.lodFade = 0.25f;
        draw.passType = 2;
        draw.passIndex = 1;
        draw.Link();
    };
    struct Case {
        const char* name;
        std::function<void(Draw&)> change;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case kCases[] = {
        {"same", [](Draw&) {}},
        {"another distance (not part of the state)", [](Draw& d) { d.record.sortDistance = 9.0f; }},
        {"another material", [&](Draw& d) { d.record.material = reinterpret_cast<Vexil::Material*>(&materials[1]); }},
        {"another shader", [&](Draw& d) { d.record.shader = reinterpret_cast<Shader*>(&shaders[1]); }},
        {"custom properties", [&](Draw& d) { d.renderer.SetCustomProperties(&properties); }},
        {"mirrored", [](Draw& d) { d.record.subShaderIndexAndFlags |= kRecordOddNegativeScale; }},
        {"another subshader", [](Draw& d) { d.record.subShaderIndexAndFlags = 2; }},
        {"another fade", [](Draw& d) { d.entry.lodFade = 0.5f; }},
        {"the fade's other zero", [](Draw& d) { d.entry.lodFade = -0.0f; }},
        {"lightmapped", [](Draw& d) { d.record.lightmapIndices = 0xFFFF0003u; }},
        {"another pass type", [](Draw& d) { d.passType = 3; }},
        {"another pass", [](Draw& d) { d.passIndex = 0; }},
    };
    for (bool zeroFade : {false, true}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << (zeroFade ? ", from a zero fade" : ""));
            Draw previous, next;
            base(previous);
            base(next);
            // Starting from 0.0 gives the negative-zero case its meaning: 0.0f == -0.0f holds, so
            // both ways must answer "same", where a comparison of bits would not. From 0.25 that
            // case is merely another fade.
            if (zeroFade)
                previous.entry.lodFade = next.entry.lodFade = 0.0f;
            c.change(next);
            const PassDrawState state = MakePassDrawState(previous.record, previous.passType, previous.passIndex);
            EXPECT_EQ(HasPassDrawState(state, next.record, next.passType, next.passIndex),
                      state == MakePassDrawState(next.record, next.passType, next.passIndex));
            // The block outlives this draw and is shared by later cases, so the renderer lets go
            // of it before it is destroyed.
            next.renderer.SetCustomProperties(nullptr);
        }
    }
    // A fade that is not a number equals nothing, not even itself.
    Draw faded;
    base(faded);
    faded.entry.lodFade = nan;
    const PassDrawState state = MakePassDrawState(faded.record, faded.passType, faded.passIndex);
    // The state is asked about the very record it was made from; the float comparison alone makes
    // the answer false.
    EXPECT_FALSE(HasPassDrawState(state, faded.record, faded.passType, faded.passIndex));
    EXPECT_FALSE(state == MakePassDrawState(faded.record, faded.passType, faded.passIndex));
}

}  // namespace
