// Building parsed shaders: the default sheet, the conversion's warnings and errors, subshader choice and queues,
// fallback chains, use-passes and the removal of passes that cannot run.
#include "Runtime/Tessary/ParsedShader.h"

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Tessary;
using TessaryTest::Console;
using TessaryTest::Messages;
using TessaryTest::Registry;

// Each test writes shader source, hands it to Build, or to Register when other shaders must find
// it by name in Registry, and checks the ParsedShader that comes back. A null result means the
// build failed or nothing could run, so tests assert on the pointer before reading through it.
// What was reported is compared as exact text in two places: Messages(m_Errors) for the parser's
// and builder's messages, and Console() for the log. Changing a message's wording or order
// therefore breaks tests here.
class ParsedShaderTest : public TessaryTest::Test {};

// The sheet's maps are keyed by the index of this name, while IsGammaProperty takes the name
// itself.
FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

// A shader with one subshader per entry, each holding passes of the given light modes ("" no tag).
std::string ShaderWithPasses(const std::string& name, const std::vector<std::vector<std::string>>& subShaders,
                             const std::string& subShaderExtra = "", const std::string& tail = "")
{
    // For name "A" and {{"Vertex"}} the result is one SubShader with the single pass: Pass { Name
    // "Vertex" Tags { "LightMode" = "Vertex" } }. Texts are pasted between quotes without
    // escaping, so a name or mode must not contain a quote.
    std::string source = "Shader \"" + name + "\" {\n";
    for (const std::vector<std::string>& modes : subShaders) {
        // The extra text goes into every subshader, ahead of its passes, which is where LOD and
        // Tags commands are wanted.
        source += " SubShader { " + subShaderExtra + "\n";
        for (const std::string& mode : modes) {
            // Naming a pass after its mode lets a test recognise it once lists have been merged or
            // filtered. The built pass carries the name in upper case, so "ShadowCaster" is
            // expected as "SHADOWCASTER".
            source += "  Pass { Name \"" + (mode.empty() ? std::string("P") : mode) + "\" ";
            // Without the tag the pass counts as an Always pass, so an empty mode tests the
            // default and not an empty tag value.
            if (!mode.empty())
                source += "Tags { \"LightMode\" = \"" + mode + "\" } ";
            source += "}\n";
        }
        source += " }\n";
    }
    // The tail lands after the last subshader but inside the shader's braces, the level at which
    // Fallback and Dependency belong.
    return source + tail + "}\n";
}

TEST_F(ParsedShaderTest, TheDefaultSheetHoldsTheDeclaredDefaults)
{
    ParsedShader* shader = Build(R"(Shader "Test/Props" {
Properties {
    _Color ("C", Color) = (1, 0.5, 0.25)
    [sRGB] _Lin ("L", Vector) = (1, 2, 3, 4)
    _Gloss ("G", Range(0, 2)) = 1.5
    _F ("F", Float) = 0.25
    _Rect ("R", Rect) = "white" {}
    _Any ("A", Any) = "" {}
}
SubShader { Pass { } }
})");
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    const PropertySheet& sheet = *shader->defaultProperties;
    // The source gives _Color three numbers; the fourth component becomes 1.
    EXPECT_EQ(sheet.GetVectorsMap().at(Name("_Color").index), Vector4f(1, 0.5f, 0.25f, 1));
    // A range takes three numbers in its record (value, minimum, maximum); the sheet must hold the
    // value 1.5, not a limit.
    EXPECT_EQ(sheet.GetFloatsMap().at(Name("_Gloss").index), 1.5f);
    EXPECT_EQ(sheet.GetFloatsMap().at(Name("_F").index), 0.25f);
    // A Color property is a gamma property without any attribute, whereas the Vector below becomes
    // one only through its attribute.
    EXPECT_TRUE(sheet.IsGammaProperty(Name("_Color")));
    EXPECT_TRUE(sheet.IsGammaProperty(Name("_Lin")));  // the lower-case attribute spelling counts
    EXPECT_FALSE(sheet.IsGammaProperty(Name("_Gloss")));
    EXPECT_EQ(sheet.GetTexEnvsMap().at(Name("_Rect").index).texEnv->GetPropertyDimension(), 2);  // as 2D
    EXPECT_EQ(sheet.GetTexEnvsMap().at(Name("_Any").index).texEnv->GetPropertyDimension(), 5);

    // A copy for a material is a sheet of its own with the same values.
    PropertySheet* copy = shader->CreatePropertySheet();
    // Separate objects matter because a material's edits to its sheet must not change the shader's
    // defaults.
    EXPECT_NE(copy, shader->defaultProperties);
    EXPECT_EQ(copy->GetFloatsMap().at(Name("_F").index), 0.25f);
    // CreatePropertySheet returns the sheet with a reference count of 1, which belongs to the
    // caller; without this release the copy would leak.
    copy->Release(kMemShader);
}

TEST_F(ParsedShaderTest, WhatBuildsAndWhatItReports)
{
    // The messages field lists everything expected in m_Errors: per message a W for a warning or
    // an E for an error, a number, a colon, the text and a newline. An empty string demands
    // silence, which is what tells "Fallback Off" from the plain case where nothing can run, as
    // both give null.
    struct Case {
        const char* source;
        bool builds;
        const char* messages;
    };
    const Case kCases[] = {
        // The byte order mark is skipped.
        {"\xEF\xBB\xBFShader \"A\" { SubShader { Pass { } } }", true, ""},
        // Nothing to run: a warning, unless the shader asked for no fallback.
        {"Shader \"A\" { }", false, "W-1:No subshaders can run on this graphics card\n"},
        {"Shader \"A\" { Fallback Off }", false, ""},
        // Falling back to itself: a warning and no fallback.
        {"Shader \"A\" { SubShader { Pass { } } Fallback \"A\" }", true,
         "W0:can't fallback to the same shader name 'A'\n"},
        // Warnings alone still build; one error does not.
        {"Shader \"A\" { Properties { _T (\"T\", 2D) = \"\" { TexGen SphereMap } } SubShader { Pass { } } }", true,
         "W1:Fixed function TexGen used; it doesn't do anything now\n"},
        {"Shader \"A\" { SubShader { Pass { Program \"xp\" { } } } }", false, "E1:Shader program had errors\n"},
        {"Shader \"A\" { SubShader { Pass { BindChannels { Bind \"normal\", color } } } }", false,
         "E0:Invalid channel binding (1 to 1)\n"},
        {"Shader \"A\" { SubShader { Pass { } } SubShader { Pass { ZTest } } }", false,
         "E1:Parse error: syntax error\n"},
    };
    for (const Case& c : kCases) {
        // All cases share m_Errors. Each one can expect just its own messages because parse errors
        // of an earlier build are dropped before the next source is parsed.
        ParsedShader* shader = Build(c.source);
        EXPECT_EQ(shader != nullptr, c.builds) << c.source;
        EXPECT_EQ(Messages(m_Errors), c.messages) << c.source;
        // The checks above do not stop the test on failure, so that the remaining cases still run;
        // a shader that unexpectedly came back null must be skipped here.
        if (shader != nullptr) {
            // This matters for the shader that names itself as fallback: the name has to be
            // cleared, not merely warned about.
            EXPECT_TRUE(shader->fallbackName.empty()) << c.source;
        }
    }
}

TEST_F(ParsedShaderTest, ChannelBindingsAreCheckedAndMerged)
{
    ParsedShader* shader = Build(R"(Shader "A" { SubShader { Pass {
    BindChannels { Bind "vertex", vertex Bind "TexCoord1", texcoord0 Bind "tangent", ATTR3 }
    BindChannels { Bind "Color", color }
} } })");
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    const ShaderChannelAssignment& channels = shader->subShaders[0]->passes[0]->channels;
    // Targets are read by number: 0 is vertex, 1 color, 4 texcoord0 and 15 ATTR3. The source side
    // is independent of the target, so TexCoord1 can feed texcoord0.
    EXPECT_EQ(channels.GetSourceForTarget(0), kShaderChannelVertex);
    EXPECT_EQ(channels.GetSourceForTarget(4), kShaderChannelTexCoord1);
    EXPECT_EQ(channels.GetSourceForTarget(15), kShaderChannelTangent);
    // This binding comes from the second BindChannels block, while the three above come from the
    // first: a later block adds to the earlier ones instead of replacing them.
    EXPECT_EQ(channels.GetSourceForTarget(1), kShaderChannelColor);
}

TEST_F(ParsedShaderTest, RenderPathsKeepOnlyPreferredSubShaders)
{
    // Forward first, vertex-lit second: the vertex-lit path keeps subshader 1, forward keeps 0.
    ParsedShader* forwardFirst = Build(ShaderWithPasses("A", {{"ForwardBase"}, {"Vertex"}}));
    ASSERT_NE(forwardFirst, nullptr) << Messages(m_Errors);
    forwardFirst->SelectSubShaders();
    // Entry 0 of renderPathSubShaders is the vertex-lit path and entry 2 the forward path; -1
    // means that the path has no subshader.
    EXPECT_EQ(forwardFirst->renderPathSubShaders[0], 1);
    EXPECT_EQ(forwardFirst->renderPathSubShaders[2], 0);
    EXPECT_EQ(forwardFirst->activeSubShader, 0);
    EXPECT_TRUE(forwardFirst->hasLightingPathPass);

    // Reversed: forward would use a later subshader than the vertex-lit path does, so it has none.
    ParsedShader* vertexFirst = Build(ShaderWithPasses("B", {{"Vertex"}, {"ForwardBase"}}));
    ASSERT_NE(vertexFirst, nullptr);
    vertexFirst->SelectSubShaders();
    EXPECT_EQ(vertexFirst->renderPathSubShaders[0], 0);
    EXPECT_EQ(vertexFirst->renderPathSubShaders[2], -1);

    // Render-path masks: an Always pass serves vertex lit and forward; ForwardBase + ForwardAdd forward only.
    ParsedShader* masks = Build(ShaderWithPasses("C", {{""}, {"ForwardBase", "ForwardAdd"}, {"ShadowCaster"}}));
    ASSERT_NE(masks, nullptr);
    masks->SelectSubShaders();
    // The mask has one bit per render path, at the path's index: vertex lit is 1 << 0 = 1 and
    // forward 1 << 2 = 4, so an Always pass gives 1 + 4 = 5.
    EXPECT_EQ(masks->subShaders[0]->renderPathMask, 5);
    EXPECT_EQ(masks->subShaders[1]->renderPathMask, 4);
    // ForwardAdd adds no bit to the mask, which stays 4; its presence is kept in this flag.
    EXPECT_TRUE(masks->subShaders[1]->hasForwardAddPass);
    // A shadow caster serves no render path by itself, hence mask 0. It is found through
    // shadowCasterPass instead, which holds its index in the pass list.
    EXPECT_EQ(masks->subShaders[2]->renderPathMask, 0);
    EXPECT_EQ(masks->subShaders[2]->shadowCasterPass, 0);
}

TEST_F(ParsedShaderTest, LODLimitsWhichSubShadersQualify)
{
    ParsedShader* shader = Build(ShaderWithPasses("A", {{"Vertex"}}, "LOD 300"));
    ASSERT_NE(shader, nullptr);
    // The subshader asks for LOD 300, above the limit of 200, so it does not qualify. lodLimit is
    // a plain field: a new value has no effect until SelectSubShaders runs again.
    shader->lodLimit = 200;
    shader->SelectSubShaders();
    EXPECT_EQ(shader->renderPathSubShaders[0], -1);
    shader->lodLimit = -1;  // the global maximum, initially the largest LOD
    shader->SelectSubShaders();
    EXPECT_EQ(shader->renderPathSubShaders[0], 0);
    // lodLimit is still -1 here, so the shader follows the global value, and 300 exceeds 100.
    SetGlobalMaximumLOD(100);
    shader->SelectSubShaders();
    EXPECT_EQ(shader->renderPathSubShaders[0], -1);
    EXPECT_EQ(shader->activeSubShader, 0);  // nothing qualifies: the first one
}

TEST_F(ParsedShaderTest, QueueNames)
{
    // The offset is added to the named queue: "transparent-1" is 3000 - 1 = 2999, and
    // "AlphaTest50" is 2450 + 50 = 2500 although it has no sign. "Geometry+x" fails as a whole;
    // the valid name in front does not yield 2000.
    struct Case {
        const char* text;
        bool parsed;
        int32_t value;
    };
    const Case kCases[] = {
        {"Overlay", true, 4000},      {"transparent-1", true, 2999}, {"AlphaTest50", true, 2500},
        {"Geometry+x", false, 77},    {"Background", true, 1000},    {"Transparent+1", true, 3001},
        {"Geometry-100", true, 1900}, {"Queue", false, 77},          {"", false, 77},
    };
    for (const Case& c : kCases) {
        // No accepted text in the table gives 77, so finding it afterwards proves that a failed
        // parse left the value untouched. It is set anew for each case so that an earlier result
        // cannot leak in.
        int32_t value = 77;
        EXPECT_EQ(ParseQueueName(c.text, value), c.parsed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(ParsedShaderTest, TagSwitchesReadTheActiveSubShaderInAnyCase)
{
    ParsedShader* shader = Build(ShaderWithPasses(
        "A", {{""}}, "Tags { queue = transparent \"ignoreprojector\" = \"True\" disablebatching = lodfading }"));
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    // The queue and the tag switches are read from the active subshader, so they are checked after
    // the selection. Tag names and values share IDs across ASCII case, which is why
    // "ignoreprojector" and "lodfading" work.
    shader->SelectSubShaders();
    EXPECT_EQ(shader->renderQueue, 3000);
    EXPECT_EQ(shader->ignoreProjector, 1);
    EXPECT_EQ(shader->disableBatching, 2);
    EXPECT_EQ(shader->GetRenderQueue(0), 3000);

    ParsedShader* undefined = Build(ShaderWithPasses("B", {{""}}, "Tags { \"Queue\" = \"Geometry+x\" }"));
    ASSERT_NE(undefined, nullptr);
    Console().clear();
    undefined->SelectSubShaders();
    // A queue name that cannot be parsed leaves the Geometry queue, 2000, and is reported on the
    // console.
    EXPECT_EQ(undefined->renderQueue, 2000);
    EXPECT_NE(Console().find("Undefined Queue: 'Geometry+x'"), std::string::npos) << Console();

    // No subshaders: nothing to read the tags of.
    ParsedShader empty;
    // activeSubShader stays 0 even though there is no subshader 0. Code that indexes subShaders
    // with it has to check for an empty list first, as the GetTag call below relies on.
    empty.SelectSubShaders();
    EXPECT_EQ(empty.renderPathSubShaders[2], -1);
    EXPECT_EQ(empty.activeSubShader, 0);
    EXPECT_EQ(empty.renderQueue, 2000);
    EXPECT_EQ(empty.GetTag(ShaderTagToID("QUEUE"), true), -1);
}

TEST_F(ParsedShaderTest, FallbackChainsFlattenAndMissingOnesAreReported)
{
    // Fallbacks are looked up by name while a shader is built, so the chain is registered from its
    // end: C, then B, then A is built. B already holds C's subshader by then, and A receives both
    // through B, 1 + 1 + 1 = 3.
    ASSERT_NE(Register(ShaderWithPasses("C", {{"Vertex"}})), nullptr);
    ASSERT_NE(Register(ShaderWithPasses("B", {{"ForwardBase"}}, "", "Fallback \"C\"\n")), nullptr);
    ParsedShader* a = Build(ShaderWithPasses("A", {{"ShadowCaster"}}, "", "Fallback \"B\"\n"));
    ASSERT_NE(a, nullptr) << Messages(m_Errors);
    ASSERT_EQ(a->subShaders.size(), 3u);
    EXPECT_EQ(a->subShaders[0]->passes[0]->name, "SHADOWCASTER");
    EXPECT_EQ(a->subShaders[1]->passes[0]->name, "FORWARDBASE");
    EXPECT_EQ(a->subShaders[2]->passes[0]->name, "VERTEX");
    // The fallback's passes are shared, not copied.
    EXPECT_EQ(a->subShaders[2]->passes[0], Registry()["C"]->subShaders[0]->passes[0]);

    // The console text accumulates, so it is emptied before a build whose output is compared as a
    // whole.
    Console().clear();
    ParsedShader* missing = Build(ShaderWithPasses("D", {{""}}, "", "Fallback \"Nowhere\"\n"));
    ASSERT_NE(missing, nullptr);
    // A missing fallback costs only the inherited subshaders; the shader still runs with its own.
    EXPECT_EQ(missing->subShaders.size(), 1u);
    EXPECT_EQ(Console(), "Shader 'D': fallback shader 'Nowhere' not found\n");

    // A registered name with a null shader is a different case from an unknown name and has its
    // own message, "failed to set" instead of "not found".
    Registry()["Broken"] = nullptr;
    Console().clear();
    Build(ShaderWithPasses("E", {{""}}, "", "Fallback \"Broken\" Dependency \"Base\" = \"Gone\"\n"));
    EXPECT_EQ(Console(),
              "Shader 'E': failed to set fallback shader 'Broken'\n"
              "Shader 'E': dependency 'Base' shader 'Gone' not found\n");
    // A dependency keeps its shader name even when no such shader was found. Its own name is
    // matched exactly, unlike tag names, so "base" finds nothing.
    EXPECT_STREQ(m_Built.back()->FindDependency("Base"), "Gone");
    EXPECT_EQ(m_Built.back()->FindDependency("base"), nullptr);
}

TEST_F(ParsedShaderTest, UsePassesSplitAtTheLastSlash)
{
    // The registered name contains a slash itself. Splitting "Legacy
    // Shaders/VertexLit/SHADOWCASTER" at the first slash would look for a shader called "Legacy
    // Shaders"; only the last slash separates shader and pass.
    ASSERT_NE(Register(ShaderWithPasses("Legacy Shaders/VertexLit", {{"ShadowCaster", "Vertex"}})), nullptr);
    ParsedShader* user = Build(R"(Shader "User" {
SubShader { Pass { Name "Own" } UsePass "Legacy Shaders/VertexLit/SHADOWCASTER" }
SubShader { UsePass "Legacy Shaders/VertexLit/shadowcaster" Pass { } }
SubShader { UsePass "NoSlash" Pass { } }
SubShader { UsePass "/SHADOWCASTER" Pass { } }
})");
    ASSERT_NE(user, nullptr) << Messages(m_Errors);
    // Only the first subshader found its pass: lower case finds nothing, and the names without a shader part
    // are errors.
    ASSERT_EQ(user->subShaders.size(), 1u);
    // Used passes are placed among the subshader's own in source order, so "Own" is pass 0 and the
    // pass shared with the registered shader is pass 1.
    ASSERT_EQ(user->subShaders[0]->passes.size(), 2u);
    EXPECT_EQ(user->subShaders[0]->passes[1], Registry()["Legacy Shaders/VertexLit"]->subShaders[0]->passes[0]);
    EXPECT_EQ(user->subShaders[0]->passCount, 2);
    // These errors drop the subshaders that contain them but leave the shader usable. They are not
    // listed in source order: "NoSlash" is written first and appears second. The lower-case pass
    // name that was not found leaves no message here.
    EXPECT_EQ(Messages(m_Errors),
              "E-1:UsePass: unable to separate shader/passname part in '/SHADOWCASTER'\n"
              "E-1:UsePass: unable to separate shader/passname part in 'NoSlash'\n");
}

TEST_F(ParsedShaderTest, UnsupportedPassesAreRemovedByRenderPath)
{
    // Subtractive blending without the capability makes a pass unsupported.
    GetGraphicsCaps().hasBlendSubtract = false;
    // With the capability switched off, adding this one command is enough to make a pass
    // unsupported, so each test source can choose pass by pass.
    const std::string bad = "BlendOp Sub";
    auto pass = [&](const char* mode, bool supported) {
        return std::string("Pass { Name \"") + mode + "\" Tags { \"LightMode\" = \"" + mode + "\" } " +
               (supported ? "" : bad) + " }\n";
    };

    // A failing ForwardBase pass takes the ForwardAdd pass with it.
    ParsedShader* forward = Build("Shader \"F\" { SubShader {" + pass("ForwardBase", false) + pass("ForwardAdd", true) +
                                  pass("Vertex", true) + "} }");
    ASSERT_NE(forward, nullptr) << Messages(m_Errors);
    // Three passes go in and one remains: ForwardBase is unsupported, and ForwardAdd, although
    // supported, is removed along with it. The Vertex pass is unaffected.
    ASSERT_EQ(forward->subShaders[0]->passes.size(), 1u);
    EXPECT_EQ(forward->subShaders[0]->passes[0]->name, "VERTEX");

    // One unsupported shadow caster stays listed but stops drawing; a second one rejects the subshader.
    ParsedShader* oneShadow =
        Build("Shader \"S\" { SubShader {" + pass("ShadowCaster", false) + pass("Always", true) + "} }");
    ASSERT_NE(oneShadow, nullptr);
    // The passes list and passCount may differ: the list still has both passes, while passCount is
    // the 1 that is left to draw. Loops that draw must not take the list's size for the count.
    EXPECT_EQ(oneShadow->subShaders[0]->passes.size(), 2u);
    EXPECT_EQ(oneShadow->subShaders[0]->passCount, 1);
    EXPECT_EQ(Build("Shader \"T\" { SubShader {" + pass("ShadowCaster", false) + pass("ShadowCaster", false) +
                    "} Fallback Off }"),
              nullptr);

    // Vertex-lit passes cannot be dropped while fixed function is available; without it they are, with a
    // warning, and a subshader with other passes left is then rejected.
    EXPECT_EQ(Build("Shader \"V\" { SubShader {" + pass("Vertex", false) + "} Fallback Off }"), nullptr);
    // From here on a pass needs shader programs to be supported, which the passes made by the
    // helper above do not have.
    GetGraphicsCaps().hasFixedFunctionPasses = false;
    Console().clear();
    // Vertex and fragment programs together make a pass independent of fixed function, so it
    // survives where the Vertex pass is removed.
    const std::string programs = "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";
    EXPECT_EQ(Build("Shader \"W\" { SubShader {" + pass("Vertex", false) + "Pass { Name \"Lit\" " + programs +
                    " } } Fallback Off }"),
              nullptr);
    // The order is part of the check: the reason the pass fails, its removal, then the rejection
    // of the whole subshader because the programmed "Lit" pass is left without it.
    EXPECT_EQ(Console(),
              "WARNING: Shader Unsupported: 'W' - Pass 'VERTEX' has no shader programs (Fixed-Function "
              "not supported)\n"
              "WARNING: Shader Unsupported: 'W' - Pass 'VERTEX' removed.\n"
              "WARNING: Shader Unsupported: 'W' - Has unsupported passes\n");
    // Only shadow passes left after such a removal: kept.
    ParsedShader* shadows = Build("Shader \"X\" { SubShader {" + pass("Vertex", false) +
                                  "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } " + programs + " } } }");
    ASSERT_NE(shadows, nullptr) << Messages(m_Errors);
    // The flag records that the subshader lost its other passes and was kept for its shadow pass
    // alone.
    EXPECT_TRUE(shadows->subShaders[0]->onlyShadowPassesLeft);
}

TEST_F(ParsedShaderTest, PassSupportChecksStagesCombinersAndGrabs)
{
    std::string stages;
    // Five stages, _T0 to _T4, are one more than the limit of four.
    for (int i = 0; i < 5; ++i)
        stages += " SetTexture [_T" + std::to_string(i) + "]";
    Console().clear();
    EXPECT_EQ(Build("Shader \"Five\" { SubShader { Pass {" + stages + " } } Fallback Off }"), nullptr);
    EXPECT_EQ(Console(), "WARNING: Shader Unsupported: 'Five' - Too many SetTexture combiners used (maximum is 4)\n");

    // Cutting the text at the last " SetTexture" removes _T4 and leaves four stages, exactly the
    // limit, which must still build.
    const std::string four =
        "Shader \"Four\" { SubShader { Pass {" + stages.substr(0, stages.rfind(" SetTexture")) + " } } }";
    ParsedShader* shader = Build(four);
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    EXPECT_NE(shader->subShaders[0]->passes[0]->combiners, nullptr);

    // The pass built next has no SetTexture at all and fails too: a pass without programs needs a
    // combiner from the device even with zero stages.
    m_Device.failCombiners = true;
    Console().clear();
    EXPECT_EQ(Build("Shader \"Bad\" { SubShader { Pass { } } Fallback Off }"), nullptr);
    EXPECT_EQ(Console(), "WARNING: Shader Unsupported: 'Bad' - Invalid texture combiner\n");

    // Grabs need render textures of any size.
    ParsedShader* grab = Build("Shader \"G\" { SubShader { GrabPass { \"_Screen\" } } }");
    // failCombiners is still on, so this also shows that a grab pass does not depend on a
    // combiner.
    ASSERT_NE(grab, nullptr);
    // The texture name is stored as a property name index, not as text.
    EXPECT_EQ(grab->subShaders[0]->passes[0]->grabTextureName, FastPropertyName::FromString("_Screen").index);
    GetGraphicsCaps().npotRenderTextures = 0;
    EXPECT_EQ(Build("Shader \"H\" { SubShader { GrabPass { } } Fallback Off }"), nullptr);
}

TEST_F(ParsedShaderTest, LightModesAndOptionsComeFromTheTags)
{
    ParsedShader* shader = Build(R"(Shader "L" { SubShader {
Pass { Tags { "LightMode" = "forwardbase" } }
Pass { Tags { "LightMode" = "Custom" } }
Pass { Lighting On }
Pass { Tags { "RequireOptions" = "softvegetation" } }
Pass { Tags { "LightMode" = "Deferred" } }
} })");
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    const std::vector<Pass*>& passes = shader->subShaders[0]->passes;
    ASSERT_EQ(passes.size(), 4u);  // deferred passes are skipped on this device
    // The value is written "forwardbase" in the source; light modes are matched in any case.
    EXPECT_EQ(passes[0]->lightMode, kLightModeForwardBase);
    // An unknown light mode does not reject the pass: it is treated as Always and the value is
    // reported.
    EXPECT_EQ(passes[1]->lightMode, kLightModeAlways);
    EXPECT_NE(Console().find("Invalid lightMode: Custom"), std::string::npos) << Console();
    // This pass has no LightMode tag. Lighting On alone makes it a vertex-lit pass, where an
    // untagged pass without lighting is Always.
    EXPECT_EQ(passes[2]->lightMode, kLightModeVertex);
    EXPECT_TRUE(passes[3]->softVegetation);
    EXPECT_FALSE(passes[0]->softVegetation);
}

TEST_F(ParsedShaderTest, FixedFunctionChannelsFollowTheStages)
{
    ParsedShader* shader = Build(R"(Shader "Ch" {
Properties { _A ("A", 2D) = "" {} _B ("B", 2D) = "" {} }
SubShader {
    Pass { BindChannels { Bind "vertex", vertex Bind "texcoord1", texcoord } SetTexture [_A] SetTexture [_B] }
    Pass { Lighting On ColorMaterial Emission SetTexture [_A] }
} })");
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    const ShaderChannelAssignment& bound = shader->subShaders[0]->passes[0]->channels;
    // A bare "texcoord" target binds the source to every texture stage: with two stages, targets 4
    // and 5 both read TexCoord1.
    EXPECT_EQ(bound.GetSourceForTarget(4), kShaderChannelTexCoord1);
    EXPECT_EQ(bound.GetSourceForTarget(5), kShaderChannelTexCoord1);
    // Explicit bindings are not topped up with defaults, so a target that was not named has no
    // source.
    EXPECT_EQ(bound.GetSourceForTarget(3), kShaderChannelNone);
    // Without BindChannels the channels follow from the pass: the position, the normal for
    // lighting, the color for ColorMaterial, and TexCoord0 for its single stage.
    const ShaderChannelAssignment& defaults = shader->subShaders[0]->passes[1]->channels;
    EXPECT_EQ(defaults.GetSourceForTarget(0), kShaderChannelVertex);
    EXPECT_EQ(defaults.GetSourceForTarget(2), kShaderChannelNormal);
    EXPECT_EQ(defaults.GetSourceForTarget(1), kShaderChannelColor);
    EXPECT_EQ(defaults.GetSourceForTarget(4), kShaderChannelTexCoord0);
}

TEST_F(ParsedShaderTest, NumbersBeyondTheIntegerRangeSaturate)
{
    ParsedShader* shader = Build(R"(Shader "Big" {
Properties { _Z ("Z", Float) = 1000000000000000000000000000000 }
SubShader { LOD 1000000000000 Pass { GpuProgramID -1000000000000 ZTest [_Z] } }
})");
    ASSERT_NE(shader, nullptr) << Messages(m_Errors);
    // 1000000000000 is beyond the int32 range, and converting such a float directly would be
    // undefined behaviour; TruncateToInt32 returns the nearest limit instead.
    EXPECT_EQ(shader->subShaders[0]->lod, INT32_MAX);
    Pass& pass = *shader->subShaders[0]->passes[0];
    EXPECT_EQ(pass.state.gpuProgramID, INT32_MIN);
    PropertySheet* sheet = shader->CreatePropertySheet();
    // ZTest [_Z] gets its value from the sheet when the states are made, not at parse time, so the
    // huge default is only converted here. The key 1 is picked by the test; the new states are
    // then read from the back of the pass's list.
    shader->UpdatePassStates(1, sheet, GetGlobalProperties());
    // The out-of-range property must end as 8 in the device state, not as a wrapped or negative
    // number.
    EXPECT_EQ(pass.state.deviceStates.back().depth->sourceState.depthFunc, 8);
    sheet->Release(kMemShader);
    // NaN is unequal to itself, which the function tests first; both range comparisons would be
    // false for it and let it reach the cast.
    EXPECT_EQ(TruncateToInt32(std::numeric_limits<float>::quiet_NaN()), 0);
    // Truncation goes toward zero: -2.9 becomes -2, where rounding down would give -3.
    EXPECT_EQ(TruncateToInt32(-2.9f), -2);
}

}  // namespace
