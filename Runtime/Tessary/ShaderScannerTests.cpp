/*
 * Feeds short shader texts to the scanner and compares the tokens, line numbers and reported
 * errors with what is expected. ScanAll drives every scan: it hands the text over, pulls tokens
 * until the zero token, and turns each into a string through Describe while its value is still
 * current. K builds the expected keyword tokens in that same text form. The scanner keeps its text
 * and current token between calls, so ScanAll ends by releasing the buffer before another scan
 * begins.
 */
#include "Runtime/Tessary/ShaderScanner.h"

#include "Runtime/Tessary/ShaderErrors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace Tessary;

// Each token as text: "id:x", "str:x", "br:x", "num:1.5", a single byte as itself, a keyword as its code and
// its integer value ("k<code>=<value>").
std::string Describe(int token)
{
    // TokenValue takes no argument and answers for the token NextToken returned last, so Describe
    // has to run before the next NextToken call.
    const ShaderTokenValue& value = TokenValue();
    char buffer[64];
    switch (token) {
    case kTokIdentifier:
        return "id:" + value.text;
    case kTokString:
        return "str:" + value.text;
    case kTokBracketName:
        return "br:" + value.text;
    case kTokNumber:
        std::snprintf(buffer, sizeof(buffer), "num:%g", double(value.number));
        return buffer;
    default:
        break;
    }
    // Codes below 256 are the characters themselves, for example 43 for "+", and are shown without
    // a value.
    if (token < 256)
        return std::string(1, char(token));
    std::snprintf(buffer, sizeof(buffer), "k%d=%d", token - kTokIdentifier, value.integer);
    return buffer;
}

// Must print exactly as the last branch of Describe does, or every keyword comparison fails. The
// default of 0 is a real expectation: a keyword without an operand has to carry 0, so a value left
// over from an earlier token shows up as a mismatch.
std::string K(int token, int value = 0)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "k%d=%d", token - kTokIdentifier, value);
    return buffer;
}

// Both out-parameters are optional. The lines vector gets one entry per token, parallel to the
// returned strings; it is appended to, not cleared.
std::vector<std::string> ScanAll(const std::string& source, ShaderErrors* errors = nullptr,
                                 std::vector<int>* lines = nullptr)
{
    ScanShaderText(source.data(), source.size(), errors);
    std::vector<std::string> tokens;
    while (const int token = NextToken()) {
        tokens.push_back(Describe(token));
        // The line is read after the whole token has been scanned, so a string that spans a line
        // break reports the line it ends on.
        if (lines != nullptr)
            lines->push_back(ScannerLine());
    }
    // Asking again after the end must keep answering zero rather than read past the text.
    EXPECT_EQ(NextToken(), 0);
    ReleaseScanBuffer();
    return tokens;
}

using Tokens = std::vector<std::string>;

// Many rows depend on scanner state: a word is a keyword only where its block or command expects
// it. "Pass" is a stencil operation keyword inside Stencil braces and the pass keyword after them,
// and "Less" turns into a plain identifier once ZTest has received its operand.
TEST(ShaderScanner, KeywordsIdentifiersNumbersAndNames)
{
    struct Case {
        const char* source;
        Tokens tokens;
    };
    // Some rows fix number and string limits. "1e5" splits into 1 and e5 because there is no
    // exponent form; a minus joins the number but a plus stays a token of its own. A backslash
    // does not escape a quote, so the string ends right after it and the last, unpaired quote
    // comes out as a single byte. "[1x]" starts with a digit and therefore falls apart into four
    // tokens instead of a bracket name.
    const Case kCases[] = {
        {"Subshader SUBSHADER subShader SubShader2",
         {K(kTokSubShader), K(kTokSubShader), K(kTokSubShader), "id:SubShader2"}},
        {"SHADERX #pragma _a1", {"id:SHADERX", "id:#pragma", "id:_a1"}},
        {"1. -0.5 -.5 .25 +1 1e5", {"num:1", "num:-0.5", "num:-0.5", "num:0.25", "+", "num:1", "num:1", "id:e5"}},
        {"- . 3.25", {"-", ".", "num:3.25"}},
        {"[_Color] [My Prop (x), y.z] [1x]", {"br:_Color", "br:My Prop (x), y.z", "[", "num:1", "id:x", "]"}},
        {"\"a\\\"b\"", {"str:a\\", "id:b", "\""}},
        {"On TRUE off False", {K(kTokOn), K(kTokOn), K(kTokOff), K(kTokOff)}},
        {"Blend One OneMinusConstantColor, SrcAlpha ConstantAlpha",
         {K(kTokBlend), K(kTokBlendFactor, 1), K(kTokBlendFactor, 0), ",", K(kTokBlendFactor, 5),
          K(kTokBlendFactor, 1)}},
        {"BlendOp LogicalOrInverted, RevSub",
         {K(kTokBlendOp), K(kTokBlendOperation, 20), ",", K(kTokBlendOperation, 2)}},
        {"Cull Front Cull Back", {K(kTokCull), K(kTokCullFace, 1), K(kTokCull), K(kTokCullFace, 2)}},
        // Only a mask word leaves the colour-mask state.
        {"ColorMask RGB ColorMask a ColorMask 0 ColorMask gbar0 R",
         {K(kTokColorMask), K(kTokColorMaskValue, 14), K(kTokColorMask), K(kTokColorMaskValue, 1), K(kTokColorMask),
          K(kTokColorMaskValue, 0), K(kTokColorMask), K(kTokColorMaskValue, 15), "id:R"}},
        // ZTest Off keeps the comparison state, so LEqual later is still a comparison.
        {"ZTest LEqual Less ZTest Off ZWrite On Always",
         {K(kTokZTest), K(kTokComparison, 4), "id:Less", K(kTokZTest), K(kTokOff), K(kTokZWrite), K(kTokOn),
          K(kTokComparison, 8)}},
        {"Bind \"color\", color Bind \"t\", texcoord7 attr15 Color",
         {K(kTokBind), "str:color", ",", K(kTokChannel, 1), K(kTokBind), "str:t", ",", K(kTokChannel, 11), "id:attr15",
          K(kTokColor)}},
        {"Stencil { Ref 2 PassFront IncrWrap Comp Greater Pass Keep } Pass",
         {K(kTokStencil), "{", K(kTokRef), "num:2", K(kTokPassFront), K(kTokStencilOperation, 6), K(kTokComp),
          K(kTokComparison, 5), K(kTokStencilPass), K(kTokStencilOperation, 0), "}", K(kTokPass)}},
        {"Fog { Mode Exp2 Color (1,1,1,1) Range 1, 2 Mode global } Fog { Mode Off }",
         {K(kTokFog),
          "{",
          K(kTokMode),
          K(kTokFogMode, 3),
          K(kTokColor),
          "(",
          "num:1",
          ",",
          "num:1",
          ",",
          "num:1",
          ",",
          "num:1",
          ")",
          K(kTokRange),
          "num:1",
          ",",
          "num:2",
          K(kTokMode),
          K(kTokFogMode, -1),
          "}",
          K(kTokFog),
          "{",
          K(kTokMode),
          K(kTokFogMode, 0),
          "}"}},
        // Colour-material mode skips everything up to its operand, line breaks and braces included.
        {"ColorMaterial { x\n AmbientAndDiffuse Lighting",
         {K(kTokColorMaterial), K(kTokColorMaterialMode, 2), K(kTokLighting)}},
        {"SetTexture [_MainTex] { constantColor (1,0,0,1) combine texture * previous alpha Double, one - constant "
         "alpha } Color",
         {K(kTokSetTexture),
          "br:_MainTex",
          "{",
          K(kTokConstantColor),
          "(",
          "num:1",
          ",",
          "num:0",
          ",",
          "num:0",
          ",",
          "num:1",
          ")",
          K(kTokCombine),
          K(kTokCombinerSource, 1),
          "*",
          K(kTokCombinerSource, 4),
          K(kTokDouble),
          ",",
          K(kTokOne),
          "-",
          K(kTokCombinerSource, 6),
          "}",
          K(kTokColor)}},
        {"SetTexture [_T] { TexGen CubeReflect Matrix [_M] } ",
         {K(kTokSetTexture), "br:_T", "{", K(kTokTexGen), K(kTokTexGenMode, 0), K(kTokMatrix), "br:_M", "}"}},
        // A texture default without braces leaves the scanner in the texture block: Color is no keyword there.
        {"_T (\"t\", 2D) = \"white\"\n_C (\"c\", Color) = (1,1,1,1)",
         {"id:_T", "(",     "str:t",     ",",     K(kTokTextureDimension, 2),
          ")",     "=",     "str:white", "id:_C", "(",
          "str:c", ",",     "id:Color",  ")",     "=",
          "(",     "num:1", ",",         "num:1", ",",
          "num:1", ",",     "num:1",     ")"}},
        {"Cube Rect 3D any",
         {K(kTokTextureDimension, 4), K(kTokTextureDimension, 2), K(kTokTextureDimension, 3),
          K(kTokTextureDimension, 5)}},
        {"Float Int Vector Matrix VectorHalf SetTexture",
         {K(kTokFloat), K(kTokFloat), K(kTokVector), K(kTokMatrix), K(kTokVectorHalf), K(kTokSetTexture)}},
        // The subprogram parameter keywords are main-only.
        {"ZTest Matrix Always", {K(kTokZTest), "id:Matrix", K(kTokComparison, 8)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ScanAll(c.source), c.tokens);
    }
}

TEST(ShaderScanner, CommentsLineBreaksAndLineDirectives)
{
    std::vector<int> lines;
    const Tokens tokens = ScanAll(
        "a // b c\r\nd /* x /* y */ z\n */ e\n\r\"s\nt\" f\r#LINE 20\ng #line\t;h\n"
        "#LINE 99999999999999999999999\ni",
        nullptr, &lines);
    EXPECT_EQ(tokens, (Tokens{"id:a", "id:d", "id:e", "str:s\nt", "id:f", "id:g", "id:h", "id:i"}));
    // #LINE consumes the character after its digits (the ";" here); a long number saturates.
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 5, 5, 20, 0, 2147483647}));

    ShaderErrors errors;
    // The single closer ends only the inner comment, so the outer one runs to the end of the text:
    // b and c are swallowed, and the error carries the line where the text ended, not where the
    // comment began.
    EXPECT_EQ(ScanAll("a /* /* */ b\n c", &errors), (Tokens{"id:a"}));
    // An assertion that stops the test, because the next lines dereference the first element.
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.Errors().begin()->message, "Parse error: Block comment not closed (EOF in comment)");
    EXPECT_EQ(errors.Errors().begin()->line, 2);
}

// Counting past a #LINE at the top of the int range used to overflow the signed line number.
TEST(ShaderScanner, LinesCountedPastTheLargestIntStayThere)
{
    std::vector<int> lines;
    // Starting one below the largest int, a is on 2147483646 and the next break reaches the limit.
    // The remaining breaks cover a string, a comment, "\r\n" and a lone "\r", so each place that
    // counts lines has to saturate.
    EXPECT_EQ(ScanAll("#LINE 2147483646\na\nb\n\"s\nt\" /*\n*/ c\r\n\rd", nullptr, &lines),
              (Tokens{"id:a", "id:b", "str:s\nt", "id:c", "id:d"}));
    EXPECT_EQ(lines, (std::vector<int>{2147483646, 2147483647, 2147483647, 2147483647, 2147483647}));

    // A message after the saturated count carries the largest line, never a wrapped negative one.
    ShaderErrors errors;
    EXPECT_EQ(ScanAll("#LINE 99999999999999999999\na\n\n/* open", &errors), (Tokens{"id:a"}));
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.Errors().begin()->line, 2147483647);
}

TEST(ShaderScanner, WarningAndErrorDirectives)
{
    ShaderErrors errors;
    std::vector<int> lines;
    // The blanks before a message are dropped, and scanning goes on after each directive, so b and
    // c still arrive.
    EXPECT_EQ(ScanAll("a\n#warning  careful now\nb #ERROR broken\r\nc", &errors, &lines),
              (Tokens{"id:a", "id:b", "id:c"}));
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 2}));  // the directive's line break is not counted
    ASSERT_EQ(errors.Size(), 2u);
    // The warning is reported first but the error comes first in the container, so the order here
    // is not the order of reporting.
    const ShaderError& error = *errors.Errors().begin();
    EXPECT_EQ(error.message, "broken");
    EXPECT_FALSE(error.warning);
    EXPECT_EQ(error.line, 2);
    const ShaderError& warning = *std::next(errors.Errors().begin());
    EXPECT_EQ(warning.message, "careful now");
    EXPECT_TRUE(warning.warning);

    struct Case {
        const char* source;
        const char* message;
    };
    // A directive needs both a message and a line break. In the second row only a blank precedes
    // the break, which counts as not terminated and also ends the scan: b never appears.
    const Case kCases[] = {
        {"a #warning", "Parse error: #warning not terminated"},
        {"a #warning \nb", "Parse error: #warning not terminated"},
        {"a #error no line break", "Parse error: #error not terminated"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.source);
        ShaderErrors caseErrors;
        EXPECT_EQ(ScanAll(c.source, &caseErrors), (Tokens{"id:a"}));
        ASSERT_EQ(caseErrors.Size(), 1u);
        EXPECT_EQ(caseErrors.Errors().begin()->message, c.message);
    }
    // A zero byte in the text ends the stream as the zero token.
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(ScanAll(withZero), (Tokens{"id:a"}));
}

}  // namespace
