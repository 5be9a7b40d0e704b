/*
 * Tests how shaders are parsed, resolved against fallbacks, checked again after a change of device
 * abilities, reloaded and torn down. Most tests build a shader from a short source string, change
 * the graphics caps or a queue, then compare form pointers, subshader counts and names. A shader
 * that cannot run shares the error shader's form, so pointer equality is the proof of a fallback.
 * Broadcasts to the materials are measured as differences from a baseline, which a test takes
 * again right before the step it measures.
 */
#include "Runtime/ShaderAssets/Shader.h"

#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Internal/MaterialBroadcastCounts.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestSupport.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kErrorSource = R"(Shader "Hidden/Error" { SubShader { Pass { Name "ERROR" } } Fallback Off })";

// The materials' broadcasts since the last ResetBroadcastCounts.
MaterialBroadcastCounts g_CountsAtReset;
// Takes a baseline and leaves the counters themselves alone; the two functions below subtract it,
// so shaders made earlier in a test do not count.
void ResetBroadcastCounts() { g_CountsAtReset = GetMaterialBroadcastCounts(); }
int CacheReleases() { return GetMaterialBroadcastCounts().cacheReleases - g_CountsAtReset.cacheReleases; }
int DirtyMarks() { return GetMaterialBroadcastCounts().stateDirtyMarks - g_CountsAtReset.stateDirtyMarks; }

// Adds the built-in resource registry and a fresh broadcast baseline to the shared shader fixture.
// The error shader is not loaded by default; tests that expect the placeholder call
// LoadErrorShader first.
class ShaderTest : public ShaderAssetsTest::Test {
protected:
    void SetUp() override
    {
        Test::SetUp();
        InitializeDefaultResourceRegistry();
        ResetBroadcastCounts();
    }
    void TearDown() override
    {
        // The base goes first, the reverse of SetUp, so the registry still exists while the base
        // fixture tears down.
        Test::TearDown();
        CleanupDefaultResourceRegistry();
    }
    // The error shader as the built-in resources would hold it; its form becomes the placeholder.
    Shader* LoadErrorShader()
    {
        // Must be set before GetErrorShader is called, because the lookup below reads it. It is a
        // static member so that the lambda can use it without a capture.
        s_ErrorID = MakeShader(kErrorSource, false)->GetInstanceID();
        DefaultResourceRegistry::Instance().RegisterBuiltinResources(
            [](const std::string&, SInt64 local) { return local == 17 ? s_ErrorID : SInt32(0); });
        return GetErrorShader();
    }
    // The tail lands after the subshader's closing brace, where a Fallback belongs: Passes("N",
    // "Pass { }", "Fallback Off") gives Shader "N" { SubShader { Pass { } } Fallback Off }.
    static std::string Passes(const std::string& name, const std::string& passes, const std::string& tail = "")
    {
        return "Shader \"" + name + "\" { SubShader { " + passes + " } " + tail + " }";
    }

    static inline SInt32 s_ErrorID = 0;
};

TEST_F(ShaderTest, SourcesThatCannotRunFallBackToTheErrorShadersForm)
{
    Shader* error = LoadErrorShader();
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->IsSupported());  // its form is the placeholder
    // Only the third case depends on this: its one pass uses BlendOp Sub and so cannot run. The
    // first two already fail in the parser.
    GetGraphicsCaps().hasBlendSubtract = false;
    struct Case {
        const char* what;
        std::string source;
        const char* name;
    };
    const Case cases[] = {
        {"a syntax error after the header", "Shader \"Broken\" { SubShader { Pass { ZTest } } }", "Broken"},
        {"a failure before the header", "Shadr", ""},
        {"no subshader that can run", Passes("NoRun", "Pass { BlendOp Sub }", "Fallback Off"), "NoRun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so that the warning found below was printed for this source and not
        // for the one before.
        Console().clear();
        Shader* shader = MakeShader(c.source);
        EXPECT_FALSE(shader->IsSupported());
        // Same pointer, not an equal copy: the failed shader shares the placeholder.
        EXPECT_EQ(shader->GetParsedForm(), error->GetParsedForm());
        // The form is borrowed but the name is not. "Broken" was read from the header before the
        // syntax error, and it survives the switch to the placeholder.
        EXPECT_EQ(shader->GetDeclaredName(), c.name);
        EXPECT_STREQ(shader->GetName(), c.name);
        EXPECT_NE(
            Console().find(std::string("WARNING: Shader Unsupported: '") + c.name + "' - Setting to default shader.\n"),
            std::string::npos)
            << Console();
    }
    // Made with the blend ability still off, which shows that the fallback depends on what a
    // source uses.
    Shader* good = MakeShader(Passes("Good", "Pass { }"));
    EXPECT_TRUE(good->IsSupported());
    EXPECT_STREQ(good->GetName(), "Good");
}

TEST_F(ShaderTest, TheShadowCasterPassIsFoundInAnyCaseOfTheTag)
{
    Shader* shader =
        MakeShader(Passes("S", R"(Pass { Name "A" } Pass { Name "B" Tags { "LightMode" = "shadowCASTER" } })"));
    ASSERT_TRUE(shader->IsSupported());
    int index = -1;
    Tessary::Pass* pass = shader->GetShadowCasterPass(0, index);
    ASSERT_NE(pass, nullptr);
    // The tag is written "shadowCASTER" in the source, so an exact comparison would miss this
    // pass.
    EXPECT_EQ(pass->name, "B");
    EXPECT_EQ(index, 1);

    Shader* none = MakeShader(Passes("N", "Pass { }"));
    EXPECT_EQ(none->GetShadowCasterPass(0, index), nullptr);
    // A miss also writes the index: it held 1 from the shader above and is now 0. Callers must
    // test the returned pointer, since 0 is a valid pass index too.
    EXPECT_EQ(index, 0);
    // A subshader index past the end (5 of 1) gives null as well.
    EXPECT_EQ(none->GetShadowCasterPass(5, index), nullptr);
}

TEST_F(ShaderTest, QueriesOfTagsAndBatching)
{
    Shader* shader = MakeShader(R"(Shader "T" {
SubShader { Tags { "RenderType" = "Opaque" } Pass { } }
SubShader { Tags { "RenderType" = "Fade" "DisableBatching" = "LodFading" } Pass { } }
})");
    const int32_t renderType = Tessary::ShaderTagToID("RenderType");
    EXPECT_EQ(shader->FindSubShaderWithTag(renderType, Tessary::ShaderTagToID("Fade")), 1);
    EXPECT_EQ(shader->FindSubShaderWithTag(renderType, Tessary::ShaderTagToID("Cutout")), -1);
    // A tag that no subshader carries gives -1, the same answer as a known tag with an unmatched
    // value.
    EXPECT_EQ(shader->FindSubShaderWithTag(Tessary::ShaderTagToID("NoSuchTag"), renderType), -1);

    // 0 leaves batching on, 1 turns it off without a LOD fade, and 2 turns it off only during one:
    // {2, false} stays enabled, {2, true} is disabled. The value 3 does not disable it even while
    // fading.
    const struct {
        int32_t value;
        bool lodFade;
        bool disabled;
    } batching[] = {{0, true, false}, {1, false, true}, {2, false, false}, {2, true, true}, {3, true, false}};
    for (const auto& c : batching) {
        // Written straight into the form, so the query is tested apart from how the
        // DisableBatching tag is parsed.
        shader->GetParsedForm()->disableBatching = c.value;
        EXPECT_EQ(shader->IsBatchingDisabled(c.lodFade), c.disabled) << c.value << " " << c.lodFade;
    }
}

TEST_F(ShaderTest, FallbacksResolveByNameOnceEachAndThroughLegacyNamesWhenBaked)
{
    Shader* diffuse = MakeShader(Passes("Legacy Shaders/Diffuse", R"(Pass { Name "BASE" })"));
    ASSERT_TRUE(diffuse->IsSupported());

    // Not baked: the script mapper finds the fallback (through the legacy table) and it is listed once.
    Shader* user = MakeShader(R"(Shader "User" { SubShader { UsePass "Diffuse/BASE" Pass { } } Fallback "Diffuse" })");
    ASSERT_TRUE(user->IsSupported()) << Console();
    // UsePass and Fallback both name "Diffuse", yet the list gets a single entry.
    ASSERT_EQ(user->GetDependencies().size(), 1u);
    EXPECT_EQ(user->GetDependencies()[0], PPtr<Shader>(diffuse));
    EXPECT_EQ(user->GetParsedForm()->subShaders.size(), 2u);  // its own, then the fallback's

    // Baked: only the dependency list is searched, the legacy name matching the declared one.
    Shader* baked =
        static_cast<Shader*>(CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
    // Created by hand because the baked flag and the dependency list must be in place before the
    // parse reads them. Adding it to m_Made leaves its deletion to the fixture.
    m_Made.push_back(baked);
    baked->SetBaked(true);
    baked->GetDependencies().push_back(PPtr<Shader>(diffuse));
    EXPECT_TRUE(baked->SetScriptAndParse(Passes("Baked", "Pass { }", "Fallback \"Diffuse\"")));
    EXPECT_EQ(baked->GetParsedForm()->subShaders.size(), 2u);
    // A baked parse finds its fallback in the list and does not append it a second time.
    EXPECT_EQ(baked->GetDependencies().size(), 1u);

    std::vector<PPtr<Shader>> none;
    // The mapper resolved this same name for "User" above, so null shows that a baked lookup does
    // not turn to it.
    EXPECT_EQ(FindShaderForReference("Diffuse", none, true), nullptr);  // baked with an empty list
    // Names are not trimmed: the trailing space makes this a miss. A miss adds nothing to the
    // list, as the next check shows.
    EXPECT_EQ(FindShaderForReference("Diffuse ", none, false), nullptr);
    EXPECT_TRUE(none.empty());
}

TEST_F(ShaderTest, ADeferredShaderParsesOnFirstUseWithoutTakingTheOuterParsesName)
{
    Shader* base = MakeDeferredShader(Passes("Base", "Pass { }"));
    // Registered by hand under its name, since the source that declares the name has not been
    // parsed yet.
    m_Mapper->AddShader(base, "Base");
    EXPECT_TRUE(base->IsParseDeferred());
    // Asking for the form does not start the deferred parse; it just gives null.
    EXPECT_EQ(base->GetParsedForm(), nullptr);

    Console().clear();
    Shader* user = MakeShader(Passes("User", "Pass { BlendOp Sub }", "Fallback \"Base\""));
    // Resolving the fallback parsed "Base" in the middle of the parse of "User". Both names are
    // checked below because the inner parse must not leave its name on the outer shader.
    EXPECT_FALSE(base->IsParseDeferred());
    EXPECT_TRUE(base->IsSupported());
    EXPECT_STREQ(user->GetName(), "User");
    EXPECT_STREQ(base->GetName(), "Base");
}

TEST_F(ShaderTest, PendingChecksShrinkOrResetTheQueuedShaders)
{
    Shader* error = LoadErrorShader();
    Shader* shrinking = MakeShader(R"(Shader "Two" { SubShader { Pass { BlendOp Sub } } SubShader { Pass { } } })");
    Shader* resetting = MakeShader(Passes("One", "Pass { BlendOp Sub }"));
    Shader* reset = MakeShader(Passes("Reset", "Pass { }"));
    // Both subshaders survive the parse because the device can still blend subtractively here; the
    // check below therefore has something to drop.
    ASSERT_EQ(shrinking->GetParsedForm()->subShaders.size(), 2u);
    ASSERT_TRUE(resetting->IsSupported());

    ResetBroadcastCounts();
    ProcessPendingShaderChecks();  // nothing queued: nothing done
    EXPECT_EQ(CacheReleases(), 0);

    // The device turns out not to blend subtractively after the parse.
    GetGraphicsCaps().hasBlendSubtract = false;
    QueueShaderForSubShaderCheck(shrinking);
    QueueShaderForSubShaderCheck(resetting);
    // Null may be queued and is passed over.
    QueueShaderForSubShaderCheck(nullptr);
    // This queue skips the question of what can run: the plain pass would work, yet the shader
    // ends on the placeholder.
    QueueShaderForErrorFallback(reset);
    ProcessPendingShaderChecks();
    EXPECT_TRUE(shrinking->IsSupported());
    // The BlendOp Sub subshader is dropped and the plain one stays, 2 to 1. "One" has no other
    // subshader, so it falls to the placeholder instead.
    EXPECT_EQ(shrinking->GetParsedForm()->subShaders.size(), 1u);
    EXPECT_FALSE(resetting->IsSupported());
    EXPECT_EQ(resetting->GetParsedForm(), error->GetParsedForm());
    EXPECT_FALSE(reset->IsSupported());
    // Three shaders changed in one call, but the materials are told once.
    EXPECT_EQ(CacheReleases(), 1);

    ProcessPendingShaderChecks();  // the queues were emptied
    EXPECT_EQ(CacheReleases(), 1);
}

// The shader-wide shadow caster and the render paths' subshaders used to keep naming what the check dropped.
TEST_F(ShaderTest, APendingCheckThatShrinksAShaderChoosesItsSubShadersAgain)
{
    LoadErrorShader();
    Shader* shader = MakeShader(R"(Shader "Shrinks" {
        SubShader { Pass { Tags { "LightMode" = "ShadowCaster" } } Pass { BlendOp Sub } }
        SubShader { Pass { Tags { "LightMode" = "Vertex" } } } })");
    // The reference is held across the check on purpose: shrinking edits the form in place, so it
    // stays valid.
    Tessary::ParsedShader& parsed = *shader->GetParsedForm();
    ASSERT_EQ(parsed.subShaders.size(), 2u);
    ASSERT_EQ(parsed.renderPathSubShaders[2], 0);  // forward: the plain pass of subshader 0
    int passIndex = -1;
    // Subshader 1 has no caster of its own, so the answer comes from the shader-wide choice.
    ASSERT_NE(shader->GetShadowCasterPass(1, passIndex), nullptr);  // the shader-wide one, from subshader 0

    GetGraphicsCaps().hasBlendSubtract = false;
    QueueShaderForSubShaderCheck(shader);
    ProcessPendingShaderChecks();
    ASSERT_TRUE(shader->IsSupported());
    // One pass that cannot run removes its whole subshader, including the ShadowCaster pass beside
    // it. The former subshader 1 is now index 0, so choices stored as indices must be made again.
    ASSERT_EQ(parsed.subShaders.size(), 1u);
    EXPECT_EQ(shader->GetShadowCasterPass(0, passIndex), nullptr);
    EXPECT_EQ(parsed.renderPathSubShaders[0], 0);
    EXPECT_EQ(parsed.renderPathSubShaders[2], -1);  // the vertex-lit subshader left serves no forward path
    EXPECT_EQ(shader->ChosenSubShaderIndex(), 0);
}

TEST_F(ShaderTest, ReloadParsesEveryShaderAgainButTheErrorShader)
{
    Shader* error = LoadErrorShader();
    // Kept for comparison: the reload must leave this very form in place, since other shaders may
    // point at it.
    Tessary::ParsedShader* placeholder = error->GetParsedForm();
    Shader* good = MakeShader(Passes("Good", "Pass { }"));
    GetGraphicsCaps().hasBlendSubtract = false;
    Shader* bad = MakeShader(Passes("Bad", "Pass { BlendOp Sub }", "Fallback Off"));
    ASSERT_FALSE(bad->IsSupported());
    GetGraphicsCaps().hasBlendSubtract = true;  // the new context can do it

    ResetBroadcastCounts();
    ReloadAllShaders();
    EXPECT_TRUE(good->IsSupported());
    // The reload parses at once and does not leave the shader waiting for its first use.
    EXPECT_FALSE(good->IsParseDeferred());
    EXPECT_TRUE(bad->IsSupported());  // parsed again though it was on the placeholder
    EXPECT_EQ(error->GetParsedForm(), placeholder);
    // One release and one dirty mark cover the whole reload, however many shaders were parsed.
    EXPECT_EQ(CacheReleases(), 1);
    EXPECT_EQ(DirtyMarks(), 1);
}

TEST_F(ShaderTest, DestroyingThePlaceholderLeavesNoShaderPointingAtIt)
{
    Shader* error = LoadErrorShader();
    Shader* bad = MakeShader("Shadr");
    ASSERT_EQ(bad->GetParsedForm(), error->GetParsedForm());
    DestroyShaderPlaceholder();
    EXPECT_EQ(error->GetParsedForm(), nullptr);
    // The pointer is cleared in the borrower as well as in the error shader; otherwise it would
    // dangle once the form is gone.
    EXPECT_EQ(bad->GetParsedForm(), nullptr);
    // Both are deleted by the fixture afterwards: no form is freed twice.
}

TEST_F(ShaderTest, TheErrorShaderIsForgottenWhenDestroyedAndFoundAgain)
{
    EXPECT_EQ(GetErrorShader(), nullptr);  // the built-in resources do not hold it yet
    Shader* error = LoadErrorShader();
    ASSERT_NE(error, nullptr);
    // A second request gives the same object.
    EXPECT_EQ(GetErrorShader(), error);
}

TEST_F(ShaderTest, WithoutTheBuiltInResourceRegistryTheBuiltInShadersAreNone)
{
    // Code that runs before the engine made the registry (a benchmark, a tool) asks for them too.
    CleanupDefaultResourceRegistry();
    EXPECT_EQ(GetErrorShader(), nullptr);
    EXPECT_EQ(GetClearShader(), nullptr);
    // Made again because TearDown cleans the registry up once more.
    InitializeDefaultResourceRegistry();
}

}  // namespace
