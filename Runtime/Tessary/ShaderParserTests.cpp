/*
 * Feeds shader source text to the parser and checks the tree, the messages and the accept or
 * reject result that come back. Parse runs the parser on a string, and Messages flattens the
 * collected errors into one text that a test can compare whole. One test walks a large shader
 * field by field, the next runs a table of short sources, and the last nests categories deeply to
 * reach the parser's limit.
 */
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/Tessary/ShaderErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace ShaderParserTestsFile {

namespace {

using namespace Tessary;

// Callers pass temporary strings and read the tree after those strings are gone, so the returned
// tree must not point into the source text.
std::unique_ptr<ParserShader> Parse(const std::string& source, ShaderErrors& errors)
{
    return ParseShaderSource(source.data(), source.size(), 8, errors);
}

// Each entry becomes a severity letter, the line number, a colon and the message, as in "E29:...",
// ended by a newline. With no entries the result is an empty string, which is how the table
// expresses silence.
std::string Messages(const ShaderErrors& errors)
{
    std::string text;
    for (const ShaderError& error : errors.Errors())
        text += (error.warning ? "W" : "E") + std::to_string(error.line) + ":" + error.message + "\n";
    return text;
}

// Gives the index to compare with a state value's nameIndex or a stage's texture, since the tree
// stores property references as indices and not as strings.
int32_t Id(const char* name) { return FastPropertyName::FromString(name).index; }

const char kShader[] = R"(Shader "Test/Full" {
Properties {
    _Color ("Main", Color) = (1, 0.5, 0.25)
    [sRGB] [MyAttr] [HideInInspector] _Tint ("Tint", Float) = (1, 2, 3, 4)
    _Gloss ("Gloss", Range(0.5, 2)) = 1
    _Rect ("R", Rect) = "white" { TexGen SphereMap }
    _Any ("A", Any) = "" {}
    _Scale ("S", Float) = 2.5
}
Category {
    ZWrite Off
    Fallback Off
    SubShader {
        Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
        LOD 200
        Pass {
            Name "base"
            Tags { "LightMode" = "Always" "Queue" = "Transparent" }
            ZTest Off ZWrite On
            Blend SrcAlpha OneMinusSrcAlpha
            BlendOp Sub
            Cull [_CullMode]
            ColorMask RGB
            AlphaTest Greater 0.5
            Stencil { Ref 3 Comp Always PassFront Replace }
            Fog { Mode Linear Range 1, 10 }
            Material { Diffuse [_Color] Shininess 0.7 }
            Program "vp" { SubProgram "gles " { "first" } }
            Program "vp" { SubProgram "gles " { Keywords { "A" "B" } "second" Vector 0 [_MainTex_ST] } }
            SetTexture [_MainTex] { constantColor (1, 0, 0, 1) combine texture * previous Double, texture + constant }
            SetTexture [_Detail]
        }
        UsePass "Other/PASS"
        GrabPass { Name "grab" "_Grabbed" }
    }
}
}
)";

TEST(ShaderParser, BuildsPropertiesPassesStatesAndPrograms)
{
    ShaderErrors errors;
    const std::unique_ptr<ParserShader> shader = Parse(kShader, errors);
    ASSERT_NE(shader, nullptr) << Messages(errors);
    EXPECT_EQ(Messages(errors),
              "E29:Shader program of type 'vp' already exists\n"
              "W6:Fixed function TexGen used; it doesn't do anything now\n");
    EXPECT_EQ(shader->name, "Test/Full");
    // Reads state kept outside the tree, so it has to follow the Parse call above.
    EXPECT_EQ(CurrentShaderName(), "Test/Full");
    EXPECT_TRUE(shader->noFallback);

    ASSERT_EQ(shader->properties.size(), 6u);
    const ParserProperty& color = shader->properties[0];
    EXPECT_EQ(color.type, ParserProperty::kColor);
    // The source gives three components, (1, 0.5, 0.25), and the fourth is filled in as 1.
    EXPECT_EQ(color.defaultValue[3], 1.0f);
    const ParserProperty& tint = shader->properties[1];
    // Declared as Float, but the four-component default makes it a vector; _Scale, with the plain
    // default 2.5, stays a float.
    EXPECT_EQ(tint.type, ParserProperty::kVector);
    EXPECT_EQ(tint.flags, uint32_t(ParserProperty::kGamma | ParserProperty::kHideInInspector));
    // The two recognised attributes turn into flags, so just the unknown one remains in this list.
    EXPECT_EQ(tint.attributes, std::vector<std::string>{"MyAttr"});
    EXPECT_EQ(tint.defaultValue[2], 3.0f);
    const ParserProperty& gloss = shader->properties[2];
    EXPECT_EQ(gloss.type, ParserProperty::kRange);
    // A range packs three numbers into the default: the value 1 first, then the limits 0.5 and 2.
    EXPECT_EQ(gloss.defaultValue[0], 1.0f);
    EXPECT_EQ(gloss.defaultValue[1], 0.5f);
    EXPECT_EQ(gloss.defaultValue[2], 2.0f);
    EXPECT_EQ(shader->properties[3].textureDimension, 2);
    EXPECT_EQ(shader->properties[3].textureDefault, "white");
    EXPECT_EQ(shader->properties[4].textureDimension, 5);
    EXPECT_EQ(shader->properties[5].type, ParserProperty::kFloat);

    ASSERT_EQ(shader->subShaders.size(), 1u);
    const ParserSubShader& sub = *shader->subShaders[0];
    EXPECT_EQ(sub.lod, 200);
    ASSERT_EQ(sub.passes.size(), 3u);
    // The kind is asserted before the static_cast, which does no check of its own; the UsePass and
    // GrabPass checks below keep the same order.
    ASSERT_EQ(sub.passes[0]->kind, ParserBasePass::kNormal);
    const ParserPass& pass = static_cast<const ParserPass&>(*sub.passes[0]);
    // Pass names are upper-cased, "base" here and "grab" further down.
    EXPECT_EQ(pass.name, "BASE");
    // A pass keeps the subshader's value of a key it sets again.
    EXPECT_EQ(pass.tags.at(ShaderTagToID("QUEUE")), ShaderTagToID("geometry"));
    EXPECT_EQ(pass.tags.at(ShaderTagToID("lightmode")), ShaderTagToID("Always"));
    // Lookup ignores case, but the name handed back has the shader's spelling, not the one asked
    // for.
    EXPECT_STREQ(ShaderTagIDToName(ShaderTagToID("LIGHTMODE")), "LightMode");
    EXPECT_EQ(pass.lod, 200);

    const ParserStateBlock& state = pass.state;
    EXPECT_EQ(state.depthTest.val, 0.0f);
    // Unlike tags, states let the inner block win: the category says ZWrite Off and the pass says
    // On.
    EXPECT_EQ(state.depthWrite.val, 1.0f);
    EXPECT_EQ(state.sourceBlend.val, 5.0f);
    EXPECT_EQ(state.destinationBlend.val, 10.0f);
    // A Blend with one pair of factors sets alpha as well as colour, and the single BlendOp does
    // the same.
    EXPECT_EQ(state.sourceBlendAlpha.val, 5.0f);
    EXPECT_EQ(state.destinationBlendAlpha.val, 10.0f);
    EXPECT_EQ(state.blendOperationAlpha.val, 1.0f);
    // A bracketed value is recorded by property name, so the index is checked instead of val.
    EXPECT_EQ(state.cullMode.nameIndex, Id("_CullMode"));
    // Three channels give 14 = 8 + 4 + 2, leaving bit 1 clear.
    EXPECT_EQ(state.colorMask.val, 14.0f);
    EXPECT_EQ(state.alphaTestFunction.val, 5.0f);
    EXPECT_EQ(state.alphaTestReference.val, 0.5f);
    EXPECT_EQ(state.stencilReference.val, 3.0f);
    EXPECT_EQ(state.stencilOps.compare.val, 8.0f);
    EXPECT_EQ(state.stencilOpsFront.pass.val, 2.0f);
    EXPECT_EQ(state.fogMode, 1);
    EXPECT_EQ(state.fogEnd.val, 10.0f);
    // A literal range leaves no property name on the value, while the density, which the Fog block
    // doesn't set, still refers to its default property.
    EXPECT_EQ(state.fogEnd.nameIndex, -1);
    EXPECT_EQ(state.fogDensity.nameIndex, Id("vexil_FogDensity"));
    EXPECT_EQ(state.materialDiffuse.nameIndex, Id("_Color"));
    EXPECT_FLOAT_EQ(state.shininess.val, 0.7f);

    ASSERT_NE(pass.programs[1], nullptr);
    ASSERT_EQ(pass.programs[1]->subPrograms.size(), 1u);
    const ParserSubProgram& sp = pass.programs[1]->subPrograms[0];
    // Of the two "vp" programs the later one is kept, although it is the one reported as a
    // duplicate.
    EXPECT_EQ(sp.source, "second");
    EXPECT_EQ(sp.platform, "gles ");
    EXPECT_EQ(sp.keywords, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(sp.parameters.size(), 1u);
    EXPECT_EQ(sp.parameters[0].count, 4);

    ASSERT_EQ(pass.textureStages.size(), 2u);
    const TextureStage& stage = pass.textureStages[0];
    EXPECT_EQ(stage.texture, Id("_MainTex"));
    EXPECT_TRUE(stage.hasConstantColor);
    // Double shows up as the last argument, 2, where the unscaled alpha half below has 1.
    EXPECT_EQ(stage.colorCombiner, TextureCombiner::Encode(TextureCombiner::kOpModulate, 1, 0, 0, 2));
    EXPECT_EQ(stage.alphaCombiner, TextureCombiner::Encode(TextureCombiner::kOpAdd, 1, 2, 0, 1) | 0x40004u);
    // A SetTexture without a block keeps the combiner of a default-constructed stage.
    EXPECT_EQ(pass.textureStages[1].colorCombiner, TextureStage().colorCombiner);

    ASSERT_EQ(sub.passes[1]->kind, ParserBasePass::kUsePass);
    EXPECT_EQ(static_cast<const ParserUsePass&>(*sub.passes[1]).passName, "Other/PASS");
    ASSERT_EQ(sub.passes[2]->kind, ParserBasePass::kGrabPass);
    EXPECT_EQ(static_cast<const ParserGrabPass&>(*sub.passes[2]).name, "GRAB");
    EXPECT_EQ(static_cast<const ParserGrabPass&>(*sub.passes[2]).textureName, "_Grabbed");
}

TEST(ShaderParser, AcceptsOrRejectsWithItsMessages)
{
    // The accepted flag and the messages are independent: the "xp" program logs an error and still
    // yields a shader, whereas a syntax error in the second subshader discards the whole result,
    // including the valid first one.
    struct Case {
        const char* source;
        bool accepted;
        const char* messages;
    };
    const Case kCases[] = {
        {"Shader \"Empty\" { }", true, ""},
        {"\xEF\xBB\xBFShader \"Bom\" { }", true, ""},
        {"\xEF\xBB\xBF", false, "E1:Parse error: syntax error\n"},
        {"Shader \"S\" {\nSubShader { Pass { } }\nSubShader { Pass { ZWrite Maybe } }\n}", false,
         "E3:Parse error: syntax error\n"},
        {"Shader \"S\" { SubShader { Tags { \"A\" = True } Pass { } } }", false, "E1:Parse error: syntax error\n"},
        {"Shader \"S\" { SubShader { Tags { \"A\" = \"True\" } Pass { } } }", true, ""},
        {"Shader \"S\" { SubShader { } }", false, "E1:Parse error: syntax error\n"},
        {"Shader \"S\" { SubShader { Pass { Program \"xp\" { } } } }", true, "E1:Shader program had errors\n"},
        {"Shader \"S\" { SubShader { Pass { SetTexture [_T] { combine texture dot3 previous, texture * previous - "
         "constant Matrix [_M] } } } }",
         true,
         "W1:Fixed function texture matrix '_M' used; they don't do anything now\n"
         "W1:Support for SetTexture combiner *- has been removed\n"
         "W1:Support for SetTexture combiner dot3 has been removed\n"},
        {"Shader \"S\" { } }", false, "E1:Parse error: syntax error\n"},
        {"Shader \"S\" { /* open", false,
         "E1:Parse error: Block comment not closed (EOF in comment)\n"
         "E1:Parse error: syntax error\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.source);
        ShaderErrors errors;
        const std::unique_ptr<ParserShader> shader = Parse(c.source, errors);
        EXPECT_EQ(shader != nullptr, c.accepted);
        EXPECT_EQ(Messages(errors), c.messages);
    }
}

TEST(ShaderParser, NestingIsBoundedLikeTheParserStack)
{
    auto nested = [](int depth) {
        std::string source = "Shader \"Deep\" {";
        for (int i = 0; i < depth; ++i)
            source += "Category{";
        source += "Fallback Off";
        for (int i = 0; i < depth; ++i)
            source += "}";
        return source + "}";
    };
    ShaderErrors errors;
    const std::unique_ptr<ParserShader> shallow = Parse(nested(1000), errors);
    ASSERT_NE(shallow, nullptr);
    // The Fallback sits in the innermost of 1000 categories and still reaches the shader itself.
    EXPECT_TRUE(shallow->noFallback);
    EXPECT_EQ(Parse(nested(5000), errors), nullptr);
    // Both parses share the error list, so this also shows that the 1000-level source left no
    // message in it.
    EXPECT_EQ(Messages(errors), "E1:Parse error: memory exhausted\n");
}

}  // namespace

}  // namespace ShaderParserTestsFile
