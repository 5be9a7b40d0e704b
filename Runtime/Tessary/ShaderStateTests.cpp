// Pass render state: the device states made from literal and property values (once per state key), what
// applying a pass sends to the device, and the values hash.
#include "Runtime/Tessary/ShaderState.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessary;
using TessaryTest::Messages;
using TessaryTest::Registry;

class ShaderStateTest : public TessaryTest::Test {
protected:
    // The first pass of a shader whose pass holds these commands.
    Pass& PassWith(const std::string& commands, const std::string& properties = "")
    {
        ParsedShader* shader =
            Build("Shader \"S\" { Properties {" + properties + "} SubShader { Pass { " + commands + " } } }");
        EXPECT_NE(shader, nullptr) << Messages(m_Errors) << commands;
        if (shader == nullptr)
            return *m_Fallback;
        m_Shader = shader;
        return *shader->subShaders[0]->passes[0];
    }
    static const DeviceStateSet& States(Pass& pass) { return pass.state.deviceStates.front(); }
    static GfxBlendStateDesc Blend(Pass& pass) { return States(pass).blend->sourceState; }

    ParsedShader* m_Shader = nullptr;
    Pass* m_Fallback = nullptr;
};

TEST_F(ShaderStateTest, LiteralValuesBecomeDeviceDescriptions)
{
    struct Case {
        const char* commands;
        UInt32 writeMask;
        UInt8 src, dst, srcAlpha, dstAlpha;
        UInt8 depthWrite, depthFunc;
        SInt32 cull;
    };
    const Case kCases[] = {
        {"", 15, 1, 0, 1, 0, 1, 4, 2},
        {"ZTest On ColorMask RGB", 14, 1, 0, 1, 0, 1, 4, 2},
        {"ZTest Off ZWrite On ColorMask A", 1, 1, 0, 1, 0, 1, 0, 2},
        {"ColorMask 0 ZWrite Off Cull Off", 0, 1, 0, 1, 0, 0, 4, 0},
        {"Blend SrcAlpha OneMinusSrcAlpha Cull Front ZTest Greater", 15, 5, 10, 5, 10, 1, 5, 1},
        {"Blend SrcAlpha One, Zero DstAlpha ColorMask Off", 0, 5, 1, 0, 7, 1, 4, 2},
        {"Blend SrcAlpha One Blend Off", 15, 1, 0, 1, 0, 1, 4, 2},
    };
    for (const Case& c : kCases) {
        Pass& pass = PassWith(c.commands);
        const GfxBlendStateDesc blend = Blend(pass);
        EXPECT_EQ(blend.renderTargetWriteMask, c.writeMask) << c.commands;
        EXPECT_EQ(blend.srcBlend, c.src) << c.commands;
        EXPECT_EQ(blend.dstBlend, c.dst) << c.commands;
        EXPECT_EQ(blend.srcBlendAlpha, c.srcAlpha) << c.commands;
        EXPECT_EQ(blend.dstBlendAlpha, c.dstAlpha) << c.commands;
        EXPECT_EQ(States(pass).depth->sourceState.depthWrite, c.depthWrite) << c.commands;
        EXPECT_EQ(States(pass).depth->sourceState.depthFunc, c.depthFunc) << c.commands;
        EXPECT_EQ(States(pass).raster->sourceState.cullMode, c.cull) << c.commands;
    }
}

TEST_F(ShaderStateTest, StencilFacesFollowTheGroupsAndTheCulling)
{
    struct Case {
        const char* commands;
        UInt8 enabled;
        UInt8 frontFunc, frontPass, backFunc, backPass;
    };
    const Case kCases[] = {
        {"", 0, 8, 0, 8, 0},
        // Only the front group: the front face alone.
        {"Stencil { CompFront Equal PassFront Replace }", 1, 3, 2, 8, 0},
        // The general group serves the faces that are not culled, the culled face keeps its own group.
        {"Cull Back Stencil { Comp Always Pass IncrSat CompBack Less PassBack Zero }", 1, 8, 3, 2, 1},
        {"Cull Front Stencil { Comp Less Pass Invert CompFront Never }", 1, 1, 0, 2, 5},
        {"Cull Off Stencil { Comp NotEqual Pass Keep Ref 3 ReadMask 7 }", 1, 6, 0, 6, 0},
    };
    for (const Case& c : kCases) {
        const GfxStencilStateDesc stencil = States(PassWith(c.commands)).stencil->sourceState;
        EXPECT_EQ(stencil.stencilEnable, c.enabled) << c.commands;
        EXPECT_EQ(stencil.stencilFuncFront, c.frontFunc) << c.commands;
        EXPECT_EQ(stencil.stencilPassOpFront, c.frontPass) << c.commands;
        EXPECT_EQ(stencil.stencilFuncBack, c.backFunc) << c.commands;
        EXPECT_EQ(stencil.stencilPassOpBack, c.backPass) << c.commands;
    }
    EXPECT_EQ(States(PassWith("Stencil { ReadMask 7 WriteMask 300 }")).stencil->sourceState.readMask, 7);
    EXPECT_EQ(States(PassWith("Stencil { WriteMask 300 }")).stencil->sourceState.writeMask, 300 & 255);
}

TEST_F(ShaderStateTest, ShadowCastersDropTheDefaultOffset)
{
    EXPECT_EQ(States(PassWith("Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, 1")).raster->sourceState.depthBias,
              0);
    Pass& propertyDriven =
        PassWith("Tags { \"LightMode\" = \"shadowcaster\" } Offset [_F], 1", "_F (\"F\", Float) = 1");
    EXPECT_EQ(States(propertyDriven).raster->sourceState.depthBias, 1);
    const GfxRasterStateDesc lit = States(PassWith("Offset 1, 1")).raster->sourceState;
    EXPECT_EQ(lit.depthBias, 1);
    EXPECT_EQ(lit.slopeScaledDepthBias, 1.0f);
}

TEST_F(ShaderStateTest, PropertyValuesAreClampedAndStatesMadeOncePerKey)
{
    Pass& pass = PassWith("ZTest [_ZTest] Cull [_Cull] Blend [_Src] [_Dst]",
                          "_ZTest (\"Z\", Float) = 4 _Cull (\"C\", Float) = 2 _Src (\"S\", Float) = 1 "
                          "_Dst (\"D\", Float) = 0");
    ASSERT_NE(m_Shader, nullptr);
    // The key-0 states read the global sheet, which has none of them: zero everywhere.
    EXPECT_EQ(States(pass).depth->sourceState.depthFunc, 0);
    EXPECT_EQ(pass.state.stateProperties.size(), 4u);
    EXPECT_FALSE(pass.state.needsPerApplyKey);  // the shader declares them all
    EXPECT_EQ(m_Shader->propertyDependencies.size(), 4u);

    PropertySheet* sheet = m_Shader->CreatePropertySheet();
    sheet->SetFloat(FastPropertyName::FromString("_ZTest"), 12.0f);
    sheet->SetFloat(FastPropertyName::FromString("_Cull"), -3.0f);
    sheet->SetFloat(FastPropertyName::FromString("_Src"), 5.0f);
    const int32_t key = m_Shader->ComputeStateKey(sheet, GetGlobalProperties());
    const size_t blendsBefore = m_Device.Count("SetBlendState");
    m_Shader->UpdatePassStates(key, sheet, GetGlobalProperties());
    ASSERT_EQ(pass.state.deviceStates.size(), 2u);
    const DeviceStateSet& keyed = pass.state.deviceStates[1];
    EXPECT_EQ(keyed.depth->sourceState.depthFunc, 8);
    EXPECT_EQ(keyed.raster->sourceState.cullMode, 0);
    EXPECT_EQ(keyed.blend->sourceState.srcBlend, 5);

    // The same values again make no new states; applying uses the keyed ones.
    m_Shader->UpdatePassStates(m_Shader->ComputeStateKey(sheet, GetGlobalProperties()), sheet, GetGlobalProperties());
    EXPECT_EQ(pass.state.deviceStates.size(), 2u);
    pass.Apply(key, ShaderKeywordSet(), sheet, GetGlobalProperties(), nullptr);
    EXPECT_EQ(m_Device.lastBlend, keyed.blend);
    EXPECT_EQ(m_Device.lastDepth, keyed.depth);
    EXPECT_EQ(m_Device.Count("SetBlendState"), blendsBefore + 1);
    // An unknown key applies the first states.
    pass.Apply(key + 1, ShaderKeywordSet(), sheet, GetGlobalProperties(), nullptr);
    EXPECT_EQ(m_Device.lastDepth, pass.state.deviceStates[0].depth);
    sheet->Release(kMemShader);
}

TEST_F(ShaderStateTest, UndeclaredPropertiesKeyTheStatesAtEveryApply)
{
    Pass& pass = PassWith("ZWrite [_Undeclared]");
    EXPECT_TRUE(pass.state.needsPerApplyKey);
    PropertySheet sheet;
    sheet.SetFloat(FastPropertyName::FromString("_Undeclared"), 0.0f);
    pass.Apply(0, ShaderKeywordSet(), &sheet, GetGlobalProperties(), nullptr);
    sheet.SetFloat(FastPropertyName::FromString("_Undeclared"), 1.0f);
    pass.Apply(0, ShaderKeywordSet(), &sheet, GetGlobalProperties(), nullptr);
    ASSERT_EQ(pass.state.deviceStates.size(), 3u);
    EXPECT_EQ(m_Device.lastDepth->sourceState.depthWrite, 1);
    pass.Apply(0, ShaderKeywordSet(), &sheet, GetGlobalProperties(), nullptr);
    EXPECT_EQ(pass.state.deviceStates.size(), 3u);
}

TEST_F(ShaderStateTest, FixedFunctionValuesAndStencilReferenceReachTheDevice)
{
    Pass& pass = PassWith("Color [_Tint] AlphaTest Greater [_Cut] Stencil { Ref [_Ref] Comp Always Pass Replace }",
                          "_Tint (\"T\", Color) = (1, 0, 0, 1) _Cut (\"C\", Float) = 0.5 _Ref (\"R\", Float) = 3");
    ASSERT_NE(m_Shader, nullptr);
    // Fixed-function values are dependencies of the pass's values, not of its device states.
    EXPECT_EQ(pass.dependencies.names.size(), 3u);
    EXPECT_EQ(pass.dependencies.valueBytes, 16 + 4 + 4);
    EXPECT_TRUE(pass.state.stateProperties.empty());

    PropertySheet* sheet = m_Shader->CreatePropertySheet();
    const ShaderChannelAssignment* channels = pass.Apply(0, ShaderKeywordSet(), sheet, GetGlobalProperties(), nullptr);
    EXPECT_EQ(channels, &pass.channels);  // fixed function: the pass's own channels
    EXPECT_EQ(m_Device.lastColor[0], 1.0f);
    EXPECT_EQ(m_Device.lastAlphaRef, 0.5f);
    EXPECT_EQ(m_Device.lastStencilRef, 3);
    EXPECT_EQ(m_Device.lastBlend->sourceState.alphaTest, 5);

    // With the pass stencil off, only the reference reaches the device.
    SetPassStencilEnabled(false);
    const size_t stencils = m_Device.Count("SetStencilState");
    pass.Apply(0, ShaderKeywordSet(), sheet, GetGlobalProperties(), nullptr);
    SetPassStencilEnabled(true);
    EXPECT_EQ(m_Device.Count("SetStencilState"), stencils);
    EXPECT_EQ(m_Device.GetStencilRefBits(), 3);
    sheet->Release(kMemShader);
}

TEST_F(ShaderStateTest, ProgramsAreChosenForTheGlobalKeywordsAndAFailureFallsBack)
{
    Pass& pass = PassWith(R"(Program "vp" {
    SubProgram "gles " { "ok-plain" }
    SubProgram "gles " { Keywords { "FANCY_ON" } "broken" }
}
Program "fp" { SubProgram "gles " { "ok-fragment" } })");
    ASSERT_NE(m_Shader, nullptr);
    const ShaderChannelAssignment* channels =
        pass.Apply(0, ShaderKeywordSet(), nullptr, GetGlobalProperties(), nullptr);
    SubProgram* plain = pass.state.programs[kShaderVertex]->Variant(0);
    EXPECT_EQ(channels, &plain->GetChannels());
    EXPECT_EQ(m_Device.lastPrograms[kShaderVertex], plain->GetGpuProgram());
    EXPECT_NE(m_Device.lastPrograms[kShaderFragment], nullptr);

    // The keyworded variant fails to compile: the choice restarts and settles on the plain one.
    ShaderKeywordSet fancy;
    fancy.Enable(GetOrCreateShaderKeyword("FANCY_ON"));
    KeywordStateMerge merge(*GetGlobalProperties(), fancy);
    pass.Apply(0, fancy, nullptr, GetGlobalProperties(), nullptr);
    EXPECT_EQ(m_Device.lastPrograms[kShaderVertex], plain->GetGpuProgram());
    EXPECT_EQ(pass.state.programs[kShaderVertex]->FailedKeywords().size(), 1u);
}

TEST_F(ShaderStateTest, ValuesHashFollowsParameterValuesAndKeywords)
{
    Pass& pass = PassWith(R"(Program "vp" { SubProgram { "ok" Vector 0 [_Tint] Float 1 [_Gloss] } })",
                          "_Tint (\"T\", Color) = (1, 1, 1, 1) _Gloss (\"G\", Float) = 1");
    ASSERT_NE(m_Shader, nullptr);
    PropertySheet* sheet = m_Shader->CreatePropertySheet();
    const ShaderKeywordSet none;
    const uint32_t first = pass.ComputeValuesHash(none, sheet, GetGlobalProperties());
    EXPECT_EQ(pass.ComputeValuesHash(none, sheet, GetGlobalProperties()), first);
    sheet->SetFloat(FastPropertyName::FromString("_Gloss"), 2.0f);
    const uint32_t changed = pass.ComputeValuesHash(none, sheet, GetGlobalProperties());
    EXPECT_NE(changed, first);
    ShaderKeywordSet other;
    other.Enable(30);
    EXPECT_NE(pass.ComputeValuesHash(other, sheet, GetGlobalProperties()), changed);

    std::vector<int32_t> names = {FastPropertyName::FromString("_Gloss").index};
    EXPECT_EQ(HashPropertyFloats({}, sheet, nullptr), 0);
    EXPECT_NE(HashPropertyFloats(names, sheet, nullptr), HashPropertyFloats(names, nullptr, nullptr));
    sheet->Release(kMemShader);
}

Pass* s_ErrorPass = nullptr;

TEST_F(ShaderStateTest, ProgramsThatCannotRunDrawWithTheErrorPass)
{
    Pass& error = PassWith(R"(Program "vp" { SubProgram { "ok-error" } })");
    s_ErrorPass = &error;
    ResetSeamTable<TessaryShaderHooks>();  // this test's lookups replace the fixture's
    SetTessaryShaderHooks(
        {.findShaderForReference = &TessaryTest::FindRegistered, .errorShaderPass = [] { return s_ErrorPass; }});
    // The only variant does not compile: every choice fails and restarts until it gives up.
    Pass& broken =
        PassWith(R"(Program "vp" { SubProgram { "broken-0" } SubProgram { Keywords { "X_ON" } "broken-1" } })");
    ASSERT_NE(m_Shader, nullptr);
    const ShaderChannelAssignment* channels =
        broken.Apply(0, ShaderKeywordSet(), nullptr, GetGlobalProperties(), nullptr);
    SubProgram* errorVariant = error.state.programs[kShaderVertex]->Variant(0);
    EXPECT_EQ(m_Device.lastPrograms[kShaderVertex], errorVariant->GetGpuProgram());
    EXPECT_EQ(channels, &errorVariant->GetChannels());
    EXPECT_EQ(broken.state.programs[kShaderVertex]->FailedKeywords().size(), 2u);
    s_ErrorPass = nullptr;
}

struct QueuedShader {
    bool subShaderCheck;
    Shader* shader;
    bool operator==(const QueuedShader&) const = default;
};
std::vector<QueuedShader> s_Queued;

// A pass whose only variant fails to build at its first draw: the second choice used to read slots it never set,
// and neither choice queued the shader, so the pass went on reporting itself supported.
TEST_F(ShaderStateTest, AProgramThatFailsAtItsFirstDrawFallsBackAndQueuesItsShader)
{
    Pass& error = PassWith(R"(Program "vp" { SubProgram { "ok-error" } })");
    s_ErrorPass = &error;
    s_Queued.clear();
    ResetSeamTable<TessaryShaderHooks>();  // this test's lookups and queues replace the fixture's
    SetTessaryShaderHooks({.findShaderForReference = &TessaryTest::FindRegistered,
                           .errorShaderPass = [] { return s_ErrorPass; },
                           .queueShaderForSubShaderCheck =
                               [](Shader* shader) {
                                   s_Queued.push_back({true, shader});
                               },
                           .queueShaderForErrorFallback =
                               [](Shader* shader) {
                                   s_Queued.push_back({false, shader});
                               }});
    // The first subprogram is for another renderer, so the broken one is built only when first chosen.
    Pass& broken = PassWith(R"(Program "vp" { SubProgram { "!!GLSL elsewhere" } SubProgram { "broken" } }
                               Program "fp" { SubProgram { "ok-fragment" } })");
    ASSERT_NE(m_Shader, nullptr);
    ASSERT_EQ(broken.state.programs[kShaderVertex]->VariantCount(), 1u);
    EXPECT_TRUE(broken.IsSupported(m_Shader->defaultProperties));
    SubProgram* errorVariant = error.state.programs[kShaderVertex]->Variant(0);
    Shader* owner = reinterpret_cast<Shader*>(&s_Queued);  // the runtime only hands it on
    const int builtBefore = m_Device.programsCreated;

    for (int draw = 0; draw < 2; ++draw) {
        SCOPED_TRACE(draw);
        SubProgram* variants[kShaderTypeCount];
        for (SubProgram*& variant : variants)
            variant = reinterpret_cast<SubProgram*>(uintptr_t(0xDEAD0));  // what a caller's array may hold
        EXPECT_FALSE(broken.state.ChoosePrograms(owner, variants, GetGlobalProperties()));
        for (int slot = 0; slot < kShaderTypeCount; ++slot)
            EXPECT_EQ(variants[slot], slot == kShaderVertex ? errorVariant : nullptr) << slot;
    }
    EXPECT_EQ(m_Device.programsCreated - builtBefore, 1);  // the failed variant is never built again
    // A restart: its subshaders are checked; the next draw finds the cached failure: back to the error shader.
    EXPECT_EQ(s_Queued, (std::vector<QueuedShader>{{true, owner}, {false, owner}}));
    EXPECT_FALSE(broken.IsSupported(m_Shader->defaultProperties));

    // A draw through the pass takes the error pass's programs.
    const ShaderChannelAssignment* channels =
        broken.Apply(0, ShaderKeywordSet(), nullptr, GetGlobalProperties(), owner);
    EXPECT_EQ(channels, &errorVariant->GetChannels());
    EXPECT_EQ(m_Device.lastPrograms[kShaderVertex], errorVariant->GetGpuProgram());
    EXPECT_EQ(m_Device.lastPrograms[kShaderFragment], nullptr);

    // Without an error pass to stand in, the pass draws nothing and sends the device nothing.
    s_ErrorPass = nullptr;
    m_Device.calls.clear();
    EXPECT_EQ(broken.Apply(0, ShaderKeywordSet(), nullptr, GetGlobalProperties(), owner), nullptr);
    EXPECT_TRUE(m_Device.calls.empty()) << m_Device.calls.front();
    EXPECT_EQ(s_Queued.size(), 4u);

    // Nothing is queued for a pass drawn without a shader, nor for the error pass itself, which has nothing to
    // go back to.
    EXPECT_EQ(broken.Apply(0, ShaderKeywordSet(), nullptr, GetGlobalProperties(), nullptr), nullptr);
    s_ErrorPass = &broken;
    EXPECT_EQ(broken.Apply(0, ShaderKeywordSet(), nullptr, GetGlobalProperties(), owner), nullptr);
    EXPECT_EQ(s_Queued.size(), 4u);
    s_ErrorPass = nullptr;
}

}  // namespace
