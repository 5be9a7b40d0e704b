// The shader language parser: recursive descent over the scanner's tokens, one token of lookahead read only
// when a decision needs it, so that every build action runs at the point of the source where its rule ends and
// messages carry the line the scanner has reached there. The first token no rule accepts ends the parse.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/ShaderErrors.h"
#include "Runtime/Tessary/ShaderScanner.h"

#include <deque>

namespace Tessary {
namespace {

// Entries of the bottom-up parser's stack this parse may use; each category nesting level costs five, the
// shader around it ten.
constexpr int kMaxStackEntries = 10000;
constexpr int kShaderStackEntries = 10;
constexpr int kCategoryStackEntries = 5;

// One value for the whole process: cleared when a parse starts, set once the name is read, and
// left standing after the parse ends.
std::string s_CurrentShaderName;

// Orders names without regard to case, so tags that differ only in case are one key and share one
// ID.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return CompareStringsIgnoreCase(a.c_str(), b.c_str()) < 0;
    }
};
// Maps a tag's text to its ID. Created by the first ShaderTagToID call and freed by
// ClearShaderTags; null in between.
std::map<std::string, int32_t, CaseLess>* s_Tags = nullptr;

// Changes ASCII letters only, whatever the locale: 'a' (97) becomes 'A' (65), and bytes outside a
// to z stay as they are.
std::string Upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    }
    return text;
}

// Turns the scanner's token stream into m_Shader. Values that belong to a block collect in the
// last entry of m_States, and programs collect in m_PendingPrograms, until the pass or subshader
// that closes takes them out. Rules do not check for errors after each step: the first Fail sets
// m_Result, and from then on the remaining code runs through without matching anything.
class Parser {
public:
    Parser(ParserShader& shader, ShaderErrors& errors, int32_t rendererType)
        : m_Shader(shader), m_Errors(errors), m_Renderer(rendererType)
    {
        // The outermost scope, with default values. BeginBlock copies the last entry, so the deque
        // must hold at least one.
        m_States.push_back(std::make_unique<ParserState>());
    }

    // 0 accepted, 1 syntax error, 2 nesting beyond the stack.
    int Run()
    {
        ParseShader();
        // Token 0 is the end of the input, so text after the shader's closing brace is a syntax
        // error. After an earlier failure Fail returns at once and the first result stands.
        if (Peek() != 0)
            Fail();
        return m_Result;
    }

private:
    // ---- tokens ----
    // After a failure every token is kTokFailed, which no rule accepts, so the parse unwinds without acting.
    static constexpr int kTokFailed = -1;
    // Scans a token only if none is waiting, so repeated calls return the same token and do not
    // move the scanner's line.
    int Peek()
    {
        if (m_Result != 0)
            return kTokFailed;
        if (!m_HasLookahead) {
            m_Lookahead = NextToken();
            // The text is copied only when it changed: a program's source, kept by every token after it,
            // would be copied again for each.
            const ShaderTokenValue& value = TokenValue();
            // The numbers are copied for each token, but the text may still be that of an earlier
            // token. Read m_Value.text only after a token that carries text.
            m_Value.integer = value.integer;
            m_Value.number = value.number;
            if (m_ValueTextSerial != TokenTextSerial()) {
                m_Value.text = value.text;
                m_ValueTextSerial = TokenTextSerial();
            }
            m_HasLookahead = true;
        }
        return m_Lookahead;
    }
    // Consumes the lookahead; its value stays in m_Value.
    const ShaderTokenValue& Take()
    {
        Peek();
        m_HasLookahead = false;
        return m_Value;
    }
    bool Accept(int token)
    {
        if (Peek() != token)
            return false;
        Take();
        return true;
    }
    // The first failure wins; later calls neither report nor change the result.
    void Fail(int result = 1)
    {
        if (m_Result != 0)
            return;
        ReportParseError(result == 1 ? "syntax error" : "memory exhausted");
        m_Result = result;
        // Rules go on using the value after a failed Expect, so it is reset to defaults instead of
        // leaving them the rejected token's value. Serial 0 records that the text is gone.
        m_Value = ShaderTokenValue();
        m_ValueTextSerial = 0;
    }
    // On a mismatch the caller gets the reset value and runs on. A loop around this must therefore
    // end on a token it does not know, or test m_Result.
    const ShaderTokenValue& Expect(int token)
    {
        if (Peek() != token) {
            Fail();
            return m_Value;
        }
        return Take();
    }
    // Returns a copy, because the next token would overwrite the text behind the reference.
    std::string ExpectText(int token) { return Expect(token).text; }
    float ExpectNumber() { return Expect(kTokNumber).number; }

    ParserState& Top() { return *m_States.back(); }
    // The new scope starts as a copy of the enclosing one. This is how a pass inherits state,
    // tags, LOD and name from its subshader and categories.
    void BeginBlock() { m_States.push_back(std::make_unique<ParserState>(*m_States.back())); }
    // Drops everything set inside the block. Whatever should outlive it must be taken from Top()
    // first, and references into that scope end here.
    void EndBlock() { m_States.pop_back(); }
    // Silent after a failure, since the unwinding rules would otherwise report messages built from
    // reset values.
    void Warn(const std::string& message)
    {
        if (m_Result == 0)
            m_Errors.AddError(message, ScannerLine(), true);
    }
    void Error(const std::string& message)
    {
        if (m_Result == 0)
            m_Errors.AddError(message, ScannerLine(), false);
    }

    // ---- values ----
    static FloatVal Literal(float value) { return FloatVal{value, -1}; }
    static FloatVal Property(const std::string& name)
    {
        return FloatVal{0.0f, FastPropertyName::FromString(name.c_str()).index};
    }
    // A number or a bracketed property name; any other token fails inside ExpectText.
    FloatVal Value()
    {
        if (Peek() == kTokNumber)
            return Literal(Take().number);
        return Property(ExpectText(kTokBracketName));
    }
    // A bracketed name or the keyword token standing for a number.
    FloatVal KeywordValue(int token)
    {
        if (Peek() == kTokBracketName)
            return Property(Take().text);
        // The keyword's number comes from the scanner in the token's integer and is stored as a
        // float, so literals and properties share one type.
        return Literal(float(Expect(token).integer));
    }
    FloatVal SwitchValue()
    {
        if (Accept(kTokOn))
            return Literal(1.0f);
        if (Accept(kTokOff))
            return Literal(0.0f);
        return Property(ExpectText(kTokBracketName));
    }
    // The result is a plain bool, so unlike SwitchValue this accepts no property name.
    bool OnOff()
    {
        if (Accept(kTokOn))
            return true;
        Expect(kTokOff);
        return false;
    }
    VectorVal ColorValue()
    {
        VectorVal result;
        if (Peek() == kTokBracketName) {
            // A bracketed name stands for the whole vector, so the four components are left at
            // their defaults.
            result.nameIndex = FastPropertyName::FromString(Take().text.c_str()).index;
            return result;
        }
        // Each component may be a number or a property of its own. The fourth is optional: "(1, 0,
        // [_X])" gets 1 as its last component.
        Expect('(');
        for (int i = 0; i < 3; ++i) {
            result.val[i] = Value();
            if (i < 2)
                Expect(',');
        }
        if (Accept(','))
            result.val[3] = Value();
        else
            result.val[3] = Literal(1.0f);
        Expect(')');
        return result;
    }
    // Plain numbers only, for property defaults. "(1, 2, 3)" gives {1, 2, 3, 1}, and a fourth
    // number replaces the final 1.
    void VectorLiteral(float out[4])
    {
        Expect('(');
        for (int i = 0; i < 3; ++i) {
            out[i] = ExpectNumber();
            if (i < 2)
                Expect(',');
        }
        out[3] = Accept(',') ? ExpectNumber() : 1.0f;
        Expect(')');
    }

    // ---- top level ----
    void ParseShader()
    {
        Expect(kTokShader);
        m_Shader.name = ExpectText(kTokString);
        // Set before the body is read, so CurrentShaderName() already answers while the rest is
        // parsed.
        s_CurrentShaderName = m_Shader.name;
        Expect('{');
        std::vector<ParserProperty> properties;
        if (Accept(kTokProperties)) {
            Expect('{');
            // kTokFailed never equals '}', so without the test of m_Result this loop would not end
            // after a failure.
            while (Peek() != '}' && m_Result == 0)
                ParseProperty(properties);
            Take();
        }
        m_Shader.properties = std::move(properties);
        ParseShaderItems();
        Expect('}');
    }

    // Shared by the shader and its categories. Returns at the first token that starts no item
    // without consuming it, leaving the caller to demand the closing brace.
    void ParseShaderItems()
    {
        for (;;) {
            switch (Peek()) {
            case kTokCategory:
                ParseCategory();
                break;
            case kTokSubShader:
                ParseSubShader();
                break;
            case kTokFallback:
                Take();
                if (Accept(kTokOff)) {
                    m_Shader.noFallback = true;
                    break;
                }
                m_Shader.fallbackName = ExpectText(kTokString);
                // The number that may follow the name is read and dropped.
                if (Accept(','))
                    ExpectNumber();
                break;
            case kTokDependency: {
                Take();
                std::string name = ExpectText(kTokString);
                Expect('=');
                std::string shader = ExpectText(kTokString);
                m_Shader.dependencies.emplace_back(std::move(name), std::move(shader));
                break;
            }
            case kTokCustomEditor:
                Take();
                m_Shader.customEditorName = ExpectText(kTokString);
                break;
            default:
                return;
            }
        }
    }

    void ParseCategory()
    {
        Take();
        Expect('{');
        // With 1997 categories open, one more needs 10 + 5 * 1998 = 10000 entries and still fits;
        // the next needs 10005 and fails with result 2. The test comes before the depth and the
        // scope change, so the early return has nothing to undo.
        if (kShaderStackEntries + kCategoryStackEntries * (m_CategoryDepth + 1) > kMaxStackEntries) {
            Fail(2);
            return;
        }
        ++m_CategoryDepth;
        BeginBlock();
        // State commands come before the items. One that follows a subshader ends ParseShaderItems
        // and then fails at the closing brace.
        ParseStateCommands();
        ParseShaderItems();
        Expect('}');
        EndBlock();
        --m_CategoryDepth;
    }

    // ---- properties ----
    void ParseProperty(std::vector<ParserProperty>& properties)
    {
        // An entry's position is its bit in property.flags: "HideInInspector" sets 1 and "Normal",
        // at position 3, sets 8. Reordering the list changes the flags, and the loop below relies
        // on there being six entries.
        static const char* const kKnownAttributes[] = {
            "HideInInspector", "PerRendererData", "NoScaleOffset", "Normal", "HDR", "Gamma"};
        std::vector<std::string> attributes;
        // Attributes precede the name, so they wait here until the rest of the property has been
        // read.
        while (Peek() == kTokBracketName)
            attributes.push_back(Take().text);
        ParserProperty property;
        property.name = ExpectText(kTokIdentifier);
        Expect('(');
        property.description = ExpectText(kTokString);
        Expect(',');
        switch (Peek()) {
        case kTokColor:
            Take();
            Expect(')');
            Expect('=');
            property.type = ParserProperty::kColor;
            VectorLiteral(property.defaultValue);
            break;
        case kTokVector:
            Take();
            Expect(')');
            Expect('=');
            property.type = ParserProperty::kVector;
            VectorLiteral(property.defaultValue);
            break;
        case kTokFloat:
            Take();
            Expect(')');
            Expect('=');
            // A Float whose default opens a parenthesis becomes a vector property: "Float) = (1,
            // 2, 3)" is stored as kVector with {1, 2, 3, 1}.
            if (Peek() == '(') {
                property.type = ParserProperty::kVector;
                VectorLiteral(property.defaultValue);
            } else {
                property.type = ParserProperty::kFloat;
                property.defaultValue[0] = ExpectNumber();
            }
            break;
        case kTokRange:
            Take();
            Expect('(');
            // The limits go to elements 1 and 2 and the default to element 0: "Range(0, 10)) = 5"
            // gives 5, 0, 10. The first closing parenthesis ends the range, the second the
            // property's header.
            property.defaultValue[1] = ExpectNumber();
            Expect(',');
            property.defaultValue[2] = ExpectNumber();
            Expect(')');
            Expect(')');
            Expect('=');
            property.type = ParserProperty::kRange;
            property.defaultValue[0] = ExpectNumber();
            break;
        case kTokTextureDimension:
            property.textureDimension = Take().integer;
            Expect(')');
            Expect('=');
            property.type = ParserProperty::kTexture;
            property.textureDefault = ExpectText(kTokString);
            // The braces after a texture's default are optional. Their options are read but store
            // nothing in the property.
            if (Accept('{')) {
                ParseTextureOptions();
                Expect('}');
            }
            break;
        default:
            // The code below still runs and adds the property; that does no harm, because a failed
            // parse returns no shader.
            Fail();
        }
        for (std::string& attribute : attributes) {
            int known = -1;
            for (int j = 0; j < 6; ++j) {
                if (CompareStringsIgnoreCase(attribute.c_str(), kKnownAttributes[j]) == 0)
                    known = j;
            }
            // "sRGB" is a second spelling of "Gamma", so both set bit 5, which is 32.
            if (known < 0 && CompareStringsIgnoreCase(attribute.c_str(), "sRGB") == 0)
                known = 5;
            // Known names turn into flags, while the others keep their text and their order for
            // later readers of the property.
            if (known >= 0)
                property.flags |= 1u << known;
            else
                property.attributes.push_back(std::move(attribute));
        }
        properties.push_back(std::move(property));
    }

    // Accepts old fixed function options so that such sources still parse. TexGen and matrix
    // options leave a warning; a dimension or lightmap mode is skipped silently.
    void ParseTextureOptions()
    {
        for (;;) {
            switch (Peek()) {
            case kTokTextureDimension:
                Take();
                break;
            case kTokTexGen:
                Take();
                Expect(kTokTexGenMode);
                Warn("Fixed function TexGen used; it doesn't do anything now");
                break;
            case kTokMatrix: {
                Take();
                const std::string name = ExpectText(kTokBracketName);
                Warn(FormatString("Fixed function texture matrix '%s' used; they don't do anything now", name.c_str()));
                break;
            }
            case kTokLightmapMode:
                Take();
                break;
            default:
                return;
            }
        }
    }

    // ---- subshaders and passes ----
    void ParseSubShader()
    {
        Take();
        Expect('{');
        BeginBlock();
        auto subShader = std::make_unique<ParserSubShader>();
        // At least one pass is required: an empty SubShader, or state commands with no pass after
        // them, ends in ParsePass's failing default. Commands between two passes change the
        // subshader's scope and so reach only the passes that follow.
        do {
            ParseStateCommands();
            ParsePass(subShader->passes);
        } while (Peek() != '}' && m_Result == 0);
        Expect('}');
        // Read after the last pass but before EndBlock, so tags and an LOD written between passes
        // count for the subshader too.
        subShader->tags = Top().tags;
        subShader->lod = Top().lod;
        m_Shader.subShaders.push_back(std::move(subShader));
        EndBlock();
    }

    void ParsePass(std::vector<std::unique_ptr<ParserBasePass>>& passes)
    {
        switch (Peek()) {
        case kTokPass: {
            Take();
            Expect('{');
            BeginBlock();
            // Program blocks are accepted wherever state commands are, so one written outside a
            // pass may still be waiting here. Clearing the slots lets the pass take only its own
            // programs.
            for (std::unique_ptr<ParserProgram>& program : m_PendingPrograms)
                program.reset();
            ParseStateCommands();
            std::vector<TextureStage> stages;
            // Texture stages close the pass. A state command after the first SetTexture is not
            // read and fails at the brace.
            while (Peek() == kTokSetTexture)
                stages.push_back(ParseTextureStage());
            Expect('}');
            auto pass = std::make_unique<ParserPass>();
            // Top() is still the pass's scope, so these copies hold the inherited values along
            // with the pass's own.
            pass->name = Top().name;
            pass->state = Top().state;
            pass->tags = Top().tags;
            pass->lod = Top().lod;
            pass->textureStages = std::move(stages);
            // Moving leaves the slots null, ready for the next pass. Slot 0 is not filled by
            // ParseProgram and stays null.
            for (int i = 0; i < 6; ++i)
                pass->programs[i] = std::move(m_PendingPrograms[i]);
            passes.push_back(std::move(pass));
            EndBlock();
            return;
        }
        case kTokGrabPass: {
            Take();
            Expect('{');
            auto grab = std::make_unique<ParserGrabPass>();
            // A grab pass opens no scope, so its tags and name are its own and nothing is
            // inherited. The entries may come in any order, and a later name replaces an earlier
            // one.
            for (;;) {
                if (Accept(kTokTags)) {
                    MergeTags(grab->tags, ParseTagBlock());
                } else if (Accept(kTokName)) {
                    grab->name = Upper(ExpectText(kTokString));
                } else if (Peek() == kTokString) {
                    grab->textureName = Take().text;
                } else {
                    break;
                }
            }
            Expect('}');
            passes.push_back(std::move(grab));
            return;
        }
        case kTokUsePass: {
            Take();
            auto use = std::make_unique<ParserUsePass>();
            // Kept as written, whereas the names of passes and grab passes are stored in upper
            // case.
            use->passName = ExpectText(kTokString);
            passes.push_back(std::move(use));
            return;
        }
        default:
            Fail();
        }
    }

    // Keys already in target keep their values.
    static void MergeTags(ShaderTagMap& target, const ShaderTagMap& block)
    {
        target.insert(block.begin(), block.end());
    }

    ShaderTagMap ParseTagBlock()
    {
        Expect('{');
        ShaderTagMap tags;
        for (;;) {
            const int token = Peek();
            if (token != kTokIdentifier && token != kTokString)
                break;
            const std::string key = Take().text;
            Expect('=');
            // The value must be the same kind of token as the key: both quoted or both bare
            // identifiers. A mixed pair is a syntax error.
            const std::string value = ExpectText(token);
            // Within one block the last value for a key wins, in contrast to MergeTags, where the
            // first one stays.
            tags[ShaderTagToID(key.c_str())] = ShaderTagToID(value.c_str());
        }
        Expect('}');
        return tags;
    }

    // ---- state commands ----
    // Vertex, normal and colour feed their own attributes, the texture coordinates and tangent any texture
    // coordinate; generic attributes take anything.
    void AddChannelBinding(ChannelBindings& block, int32_t source, int32_t target)
    {
        // Target -1 and targets 12 to 27 accept any source. The fixed pairs cross over, source 1
        // to target 2 and source 2 to target 1, because the two sides number their channels
        // differently.
        const bool generic = target == -1 || (target >= 12 && target <= 27);
        const bool fixed = (source == 0 && target == 0) || (source == 1 && target == 2) || (source == 2 && target == 1);
        const bool texture = source >= 3 && source <= 7 && target >= 3 && target <= 11;
        if (!generic && !fixed && !texture) {
            m_Errors.AddError(FormatString("Invalid channel binding (%d to %d)", source, target), 0, false);
            return;
        }
        if (target != -1) {
            // Source 3 bound to target 5 sets sources[5] = 3, bit 5 (32) in targetMask and bit 3
            // (8) in sourceMask.
            block.sources[target] = source;
            block.targetMask |= 1u << target;
        }
        // A negative source has no bit, and shifting by it would be undefined.
        if (source >= 0)
            block.sourceMask |= 1u << source;
    }

    void ParseStateCommands()
    {
        while (ParseStateCommand()) {}
    }

    // Handles one command and returns true, or returns false with the token left in place. Most
    // commands assign directly to the current scope, so a repeated command replaces the earlier
    // value and the enclosing scope stays untouched.
    bool ParseStateCommand()
    {
        // Each scope is its own heap object, so this reference survives nested blocks being pushed
        // and popped.
        ParserStateBlock& state = Top().state;
        switch (Peek()) {
        case kTokLod:
            Take();
            Top().lod = TruncateToInt32(ExpectNumber());
            return true;
        case kTokName:
            Take();
            Top().name = Upper(ExpectText(kTokString));
            return true;
        case kTokTags: {
            Take();
            const ShaderTagMap tags = ParseTagBlock();
            // The scope began with the enclosing block's tags, so for a key set on both levels the
            // outer value stays.
            MergeTags(Top().tags, tags);
            return true;
        }
        case kTokBindChannels: {
            Take();
            Expect('{');
            // Bindings are gathered apart and merged below, so an earlier BindChannels block keeps
            // the targets this one does not bind.
            ChannelBindings block;
            do {
                Expect(kTokBind);
                const std::string source = ExpectText(kTokString);
                Expect(',');
                const int32_t target = Expect(kTokChannel).integer;
                // AddChannelBinding reports straight to m_Errors, past the check in Error(), so it
                // must not run on values left by a failure.
                if (m_Result == 0)
                    AddChannelBinding(block, ShaderChannelFromName(source.c_str()), target);
            } while (Peek() == kTokBind);
            Expect('}');
            ChannelBindings& bindings = Top().state.channelBindings;
            for (int32_t target = 0; target < kVertexAttributeCount; ++target) {
                if (block.sources[target] == -1)
                    continue;
                bindings.sources[target] = block.sources[target];
                bindings.targetMask |= 1u << target;
                bindings.sourceMask |= 1u << block.sources[target];
            }
            return true;
        }
        case kTokMaterial:
            ParseMaterialBlock();
            return true;
        case kTokFog:
            ParseFogBlock();
            return true;
        case kTokStencil:
            ParseStencilBlock();
            return true;
        case kTokColor:
            Take();
            state.color = ColorValue();
            return true;
        case kTokLighting:
            Take();
            state.lighting = OnOff();
            return true;
        case kTokSeparateSpecular:
            Take();
            state.separateSpecular = OnOff();
            return true;
        case kTokColorMaterial:
            Take();
            state.colorMaterial = Expect(kTokColorMaterialMode).integer;
            return true;
        case kTokZWrite:
            Take();
            state.depthWrite = SwitchValue();
            return true;
        case kTokZTest:
            Take();
            // On and Off are shorthands for comparisons 4 and 0. AlphaTest uses the same two
            // numbers.
            if (Accept(kTokOn))
                state.depthTest = Literal(4.0f);
            else if (Accept(kTokOff))
                state.depthTest = Literal(0.0f);
            else
                state.depthTest = KeywordValue(kTokComparison);
            return true;
        case kTokAlphaTest:
            Take();
            // Off takes no reference value; every other form must be followed by one.
            if (Accept(kTokOff)) {
                state.alphaTestFunction = Literal(0.0f);
            } else {
                state.alphaTestFunction = Accept(kTokOn) ? Literal(4.0f) : KeywordValue(kTokComparison);
                state.alphaTestReference = Value();
            }
            return true;
        case kTokAlphaToMask:
            Take();
            state.alphaToMask = SwitchValue();
            return true;
        case kTokCull:
            Take();
            state.cullMode = Accept(kTokOff) ? Literal(0.0f) : KeywordValue(kTokCullFace);
            return true;
        case kTokOffset:
            Take();
            state.offsetFactor = Value();
            Expect(',');
            state.offsetUnits = Value();
            return true;
        case kTokBlend: {
            Take();
            if (Accept(kTokOff)) {
                // Off is stored as ordinary factors, 1 for the source and 0 for the destination,
                // in both the colour and the alpha pair.
                state.sourceBlend = state.sourceBlendAlpha = Literal(1.0f);
                state.destinationBlend = state.destinationBlendAlpha = Literal(0.0f);
                return true;
            }
            const FloatVal source = KeywordValue(kTokBlendFactor);
            const FloatVal destination = KeywordValue(kTokBlendFactor);
            state.sourceBlend = source;
            state.destinationBlend = destination;
            if (Accept(',')) {
                state.sourceBlendAlpha = KeywordValue(kTokBlendFactor);
                state.destinationBlendAlpha = KeywordValue(kTokBlendFactor);
            } else {
                // "Blend X Y" also sets the alpha pair, so that an alpha pair inherited from an
                // outer block does not survive. "Blend X Y, Z W" gives alpha its own factors.
                state.sourceBlendAlpha = source;
                state.destinationBlendAlpha = destination;
            }
            return true;
        }
        case kTokBlendOp: {
            Take();
            const FloatVal operation = KeywordValue(kTokBlendOperation);
            state.blendOperation = operation;
            // One operation serves colour and alpha unless a second follows the comma.
            state.blendOperationAlpha = Accept(',') ? KeywordValue(kTokBlendOperation) : operation;
            return true;
        }
        case kTokColorMask:
            Take();
            state.colorMask = Accept(kTokOff) ? Literal(0.0f) : KeywordValue(kTokColorMaskValue);
            return true;
        case kTokGpuProgramID:
            Take();
            state.gpuProgramID = TruncateToInt32(ExpectNumber());
            return true;
        case kTokProgram:
            ParseProgram();
            return true;
        default:
            return false;
        }
    }

    // A nested state block ("Material { ... }", "Fog { ... }", "Stencil { ... }"): its commands parse into a scope
    // of their own, and only the members the block may set (copyOut) are taken back into the enclosing state.
    template <class Body, class CopyOut>
    void ParseNestedStateBlock(Body body, CopyOut copyOut)
    {
        Take();
        Expect('{');
        BeginBlock();
        body(Top().state);
        Expect('}');
        // Copied out because EndBlock destroys the scope. After it, Top() is the enclosing state
        // that copyOut writes to.
        const ParserStateBlock inner = Top().state;
        EndBlock();
        copyOut(Top().state, inner);
    }

    void ParseMaterialBlock()
    {
        ParseNestedStateBlock(
            [&](ParserStateBlock& state) {
                for (;;) {
                    const int token = Peek();
                    if (token == kTokShininess) {
                        Take();
                        state.shininess = Value();
                        continue;
                    }
                    // Picks the member for the four colour keywords. Null means the token belongs
                    // to no material command and ends the block.
                    VectorVal* target = token == kTokAmbient    ? &state.materialAmbient
                                        : token == kTokDiffuse  ? &state.materialDiffuse
                                        : token == kTokSpecular ? &state.materialSpecular
                                        : token == kTokEmission ? &state.materialEmission
                                                                : nullptr;
                    if (target == nullptr)
                        break;
                    Take();
                    *target = ColorValue();
                }
            },
            [](ParserStateBlock& outer, const ParserStateBlock& inner) {
                outer.materialAmbient = inner.materialAmbient;
                outer.materialDiffuse = inner.materialDiffuse;
                outer.materialSpecular = inner.materialSpecular;
                outer.materialEmission = inner.materialEmission;
                outer.shininess = inner.shininess;
            });
    }

    void ParseFogBlock()
    {
        ParseNestedStateBlock(
            [&](ParserStateBlock& state) {
                for (;;) {
                    // Inside Fog, Color sets the fog colour; as a plain state command the same
                    // token sets state.color.
                    if (Accept(kTokColor)) {
                        state.fogColor = ColorValue();
                    } else if (Accept(kTokMode)) {
                        state.fogMode = Expect(kTokFogMode).integer;
                    } else if (Accept(kTokDensity)) {
                        state.fogDensity = Value();
                    } else if (Accept(kTokRange)) {
                        state.fogStart = Value();
                        Expect(',');
                        state.fogEnd = Value();
                    } else {
                        break;
                    }
                }
            },
            [](ParserStateBlock& outer, const ParserStateBlock& inner) {
                outer.fogStart = inner.fogStart;
                outer.fogEnd = inner.fogEnd;
                outer.fogDensity = inner.fogDensity;
                outer.fogColor = inner.fogColor;
                outer.fogMode = inner.fogMode;
            });
    }

    void ParseStencilBlock()
    {
        ParseNestedStateBlock(
            [&](ParserStateBlock& state) {
                for (;;) {
                    const int token = Peek();
                    // The reference and the masks have no front and back versions, so they are
                    // handled apart from the operation table.
                    if (token == kTokRef || token == kTokReadMask || token == kTokWriteMask) {
                        Take();
                        FloatVal& target = token == kTokRef        ? state.stencilReference
                                           : token == kTokReadMask ? state.stencilReadMask
                                                                   : state.stencilWriteMask;
                        target = Value();
                        continue;
                    }
                    // The operation keywords: which side's operations (both, front, back) and which of them.
                    struct StencilKeyword {
                        int token;
                        // A pointer to member lets the table be constant: it names the group
                        // without a state, and the state of the current scope is applied once a
                        // keyword matches.
                        StencilOps ParserStateBlock::*group;
                        int field;  // 0 pass, 1 fail, 2 depth fail, 3 compare
                    };
                    // The plain keywords fill stencilOps only and leave the front and back groups
                    // alone. kTokZFailBack, for example, selects stencilOpsBack and field 2, which
                    // is depthFail.
                    static constexpr StencilKeyword kKeywords[] = {
                        {kTokComp, &ParserStateBlock::stencilOps, 3},
                        {kTokStencilPass, &ParserStateBlock::stencilOps, 0},
                        {kTokFail, &ParserStateBlock::stencilOps, 1},
                        {kTokZFail, &ParserStateBlock::stencilOps, 2},
                        {kTokCompFront, &ParserStateBlock::stencilOpsFront, 3},
                        {kTokPassFront, &ParserStateBlock::stencilOpsFront, 0},
                        {kTokFailFront, &ParserStateBlock::stencilOpsFront, 1},
                        {kTokZFailFront, &ParserStateBlock::stencilOpsFront, 2},
                        {kTokCompBack, &ParserStateBlock::stencilOpsBack, 3},
                        {kTokPassBack, &ParserStateBlock::stencilOpsBack, 0},
                        {kTokFailBack, &ParserStateBlock::stencilOpsBack, 1},
                        {kTokZFailBack, &ParserStateBlock::stencilOpsBack, 2},
                    };
                    StencilOps* group = nullptr;
                    int field = 0;
                    for (const StencilKeyword& keyword : kKeywords) {
                        if (keyword.token == token) {
                            group = &(state.*keyword.group);
                            field = keyword.field;
                            break;
                        }
                    }
                    if (group == nullptr)
                        break;
                    Take();
                    // The order must match the field numbers of the table. Field 3 takes a
                    // comparison keyword, the others a stencil operation; each may be a property
                    // name instead.
                    FloatVal* fields[4] = {&group->pass, &group->fail, &group->depthFail, &group->compare};
                    *fields[field] = KeywordValue(field == 3 ? kTokComparison : kTokStencilOperation);
                }
            },
            [](ParserStateBlock& outer, const ParserStateBlock& inner) {
                outer.stencilOps = inner.stencilOps;
                outer.stencilOpsFront = inner.stencilOpsFront;
                outer.stencilOpsBack = inner.stencilOpsBack;
                outer.stencilReadMask = inner.stencilReadMask;
                outer.stencilWriteMask = inner.stencilWriteMask;
                outer.stencilReference = inner.stencilReference;
            });
    }

    // ---- texture stages ----
    TextureStage ParseTextureStage()
    {
        Take();
        // Copied now, because the tokens of the block overwrite the text before the name is
        // resolved at the end.
        const std::string name = ExpectText(kTokBracketName);
        TextureStage stage;
        if (Accept('{')) {
            for (;;) {
                if (Accept(kTokConstantColor)) {
                    stage.constantColor = ColorValue();
                    stage.hasConstantColor = true;
                } else if (Accept(kTokCombine)) {
                    const uint32_t color = ParseCombiner();
                    // Without a comma the same combiner serves colour and alpha. After one, a
                    // second combiner is parsed and converted for the alpha side.
                    stage.colorCombiner = color;
                    stage.alphaCombiner = Accept(',') ? TextureCombiner::AlphaCombiner(ParseCombiner()) : color;
                } else if (Accept(kTokMatrix)) {
                    const std::string matrix = ExpectText(kTokBracketName);
                    // This one matrix is still recognised, by its exact name. Any other leaves a
                    // warning and no effect.
                    if (matrix == "vexil_LightmapMatrix")
                        stage.usesLightmapMatrix = true;
                    else
                        Warn(FormatString("Fixed function texture matrix '%s' used; they don't do anything now",
                                          matrix.c_str()));
                } else {
                    break;
                }
            }
            Expect('}');
        }
        stage.texture = FastPropertyName::FromString(name.c_str()).index;
        return stage;
    }

    // "one - source" is the source number with the one-minus bit added; a bare source has no extra
    // bit.
    uint32_t CombinerArgument()
    {
        if (Accept(kTokOne)) {
            Expect('-');
            return uint32_t(Expect(kTokCombinerSource).integer) | TextureCombiner::kArgumentOneMinus;
        }
        return uint32_t(Expect(kTokCombinerSource).integer);
    }

    // An optional word after the operands: Double gives 2, Quad gives 4, and nothing gives 1.
    uint32_t CombinerScale()
    {
        if (Accept(kTokDouble))
            return 2;
        if (Accept(kTokQuad))
            return 4;
        return 1;
    }

    // Reads one operand, then lets the next token choose the operation. Operands go into locals
    // before Encode is called, since C++ does not fix the order in which arguments are evaluated;
    // only the trailing scale is read inside the call.
    uint32_t ParseCombiner()
    {
        const uint32_t a = CombinerArgument();
        switch (Peek()) {
        case '*': {
            Take();
            const uint32_t b = CombinerArgument();
            if (Accept('+')) {
                if (Accept('-'))
                    Warn("Support for SetTexture combiner *+- has been removed");
                const uint32_t c = CombinerArgument();
                // For a * b + c the multiplier b is passed last, the place where lerp passes its
                // factor.
                return TextureCombiner::Encode(TextureCombiner::kOpMultiplyAdd, a, c, b, CombinerScale());
            }
            if (Accept('-')) {
                // After the warning this is encoded like a * b + c, so the source still parses but
                // adds instead of subtracting.
                Warn("Support for SetTexture combiner *- has been removed");
                const uint32_t c = CombinerArgument();
                return TextureCombiner::Encode(TextureCombiner::kOpMultiplyAdd, a, c, b, CombinerScale());
            }
            return TextureCombiner::Encode(TextureCombiner::kOpModulate, a, b, 0, CombinerScale());
        }
        case '+': {
            Take();
            // The minus is dropped after the warning, and the combiner becomes a plain a + b.
            if (Accept('-'))
                Warn("Support for SetTexture combiner +- has been removed");
            const uint32_t b = CombinerArgument();
            return TextureCombiner::Encode(TextureCombiner::kOpAdd, a, b, 0, CombinerScale());
        }
        case '-': {
            Take();
            const uint32_t b = CombinerArgument();
            return TextureCombiner::Encode(TextureCombiner::kOpSubtract, a, b, 0, CombinerScale());
        }
        case kTokLerp: {
            Take();
            Expect('(');
            // In "a lerp(c) b" the factor must be a bare source; the "one -" form is not accepted
            // here.
            const uint32_t c = uint32_t(Expect(kTokCombinerSource).integer);
            Expect(')');
            const uint32_t b = CombinerArgument();
            return TextureCombiner::Encode(TextureCombiner::kOpLerp, a, b, c, CombinerScale());
        }
        case kTokDot3:
        case kTokDot3Rgba: {
            // The token is compared before Take, because a Peek after it would scan the next one.
            // Both dot products are then encoded as additions.
            Warn(Peek() == kTokDot3 ? "Support for SetTexture combiner dot3 has been removed"
                                    : "Support for SetTexture combiner dot3rgba has been removed");
            Take();
            const uint32_t b = CombinerArgument();
            return TextureCombiner::Encode(TextureCombiner::kOpAdd, a, b, 0, CombinerScale());
        }
        default:
            // No operator follows, so the single operand is the result, still with an optional
            // scale.
            return TextureCombiner::Encode(TextureCombiner::kOpReplace, a, 0, 0, CombinerScale());
        }
    }

    // ---- programs ----
    void ParseProgram()
    {
        Take();
        const std::string type = ExpectText(kTokString);
        Expect('{');
        auto program = std::make_unique<ParserProgram>();
        while (Accept(kTokSubProgram)) {
            std::string platform;
            bool skipped = false;
            // The platform name is optional, and a subprogram without one is kept for every
            // renderer.
            if (Peek() == kTokString) {
                platform = Take().text;
                skipped = SubProgramIsForOtherPlatform(m_Renderer, platform.c_str());
            }
            Expect('{');
            ParserSubProgram subProgram;
            subProgram.platform = std::move(platform);
            ParseSubProgramBody(subProgram);  // a skipped subprogram's body is read and dropped
            Expect('}');
            // Dropped only after its body was read, so a syntax error in another platform's
            // subprogram still fails the parse.
            if (!skipped)
                program->subPrograms.push_back(std::move(subProgram));
        }
        Expect('}');
        // The index is the slot in the pass's programs: "vp" is 1 and "dp" is 5. The search starts
        // at 1, so the empty text left by a failure does not match entry 0.
        static const char* const kSlots[] = {"", "vp", "fp", "gp", "hp", "dp"};
        int slot = -1;
        for (int i = 1; i < 6; ++i) {
            if (type == kSlots[i])
                slot = i;
        }
        // An unknown type records an error and discards the program, but the parse goes on. The
        // result can be a shader together with errors.
        if (slot < 0) {
            Error("Shader program had errors");
            return;
        }
        // The duplicate is reported, and the later program then replaces the earlier one.
        if (m_PendingPrograms[slot] != nullptr)
            Error(FormatString("Shader program of type '%s' already exists", type.c_str()));
        m_PendingPrograms[slot] = std::move(program);
    }

    // Reads index, bracketed name and, for vectors, a count. "3 [_X]" as a float vector gets count
    // 4, "3 [_X] 2" gets 2, and a scalar has 1. With countRequired a missing number is a syntax
    // error.
    void AddValueParameter(ParserSubProgram& subProgram, int32_t kind, bool vector, bool countRequired)
    {
        ParserProgramParameter parameter;
        parameter.kind = kind;
        parameter.index = TruncateToInt32(ExpectNumber());
        parameter.name = ExpectText(kTokBracketName);
        parameter.count = vector ? 4 : 1;
        if (countRequired)
            parameter.count = TruncateToInt32(ExpectNumber());
        else if (vector && Peek() == kTokNumber)
            parameter.count = TruncateToInt32(Take().number);
        // The parameter belongs to the constant buffer declared last: -1 before any, 0 after the
        // first. The order of entries in the source therefore matters.
        parameter.constantBuffer = int32_t(subProgram.constantBuffers.size()) - 1;
        subProgram.parameters.push_back(std::move(parameter));
    }

    // Entries may come in any order; the first token that starts none is left for the caller,
    // which expects the closing brace.
    void ParseSubProgramBody(ParserSubProgram& subProgram)
    {
        for (;;) {
            switch (Peek()) {
            case kTokString:
                subProgram.source = Take().text;
                break;
            case kTokBind: {
                Take();
                const std::string source = ExpectText(kTokString);
                const int32_t target = Expect(kTokChannel).integer;
                // No comma stands between source and target here, unlike in BindChannels.
                subProgram.bindings.emplace_back(ShaderChannelFromName(source.c_str()), target);
                break;
            }
            case kTokFloat:
                Take();
                // The second argument numbers the value type: 0 float, 1 int, 2 bool, 3 half, 4
                // short. Float vectors may leave out the count; vectors of the other types must
                // give it.
                AddValueParameter(subProgram, 0, false, false);
                break;
            case kTokVector:
                Take();
                AddValueParameter(subProgram, 0, true, false);
                break;
            case kTokScalarInt:
                Take();
                AddValueParameter(subProgram, 1, false, false);
                break;
            case kTokVectorInt:
                Take();
                AddValueParameter(subProgram, 1, true, true);
                break;
            case kTokScalarBool:
                Take();
                AddValueParameter(subProgram, 2, false, false);
                break;
            case kTokVectorBool:
                Take();
                AddValueParameter(subProgram, 2, true, true);
                break;
            case kTokScalarHalf:
                Take();
                AddValueParameter(subProgram, 3, false, false);
                break;
            case kTokVectorHalf:
                Take();
                AddValueParameter(subProgram, 3, true, true);
                break;
            case kTokScalarShort:
                Take();
                AddValueParameter(subProgram, 4, false, false);
                break;
            case kTokVectorShort:
                Take();
                AddValueParameter(subProgram, 4, true, true);
                break;
            case kTokMatrix:
            case kTokMatrixHalf: {
                // Read before Take, while the lookahead is still the matrix keyword.
                const bool isHalf = Peek() == kTokMatrixHalf;
                Take();
                ParserProgramParameter parameter;
                parameter.form = ParserProgramParameter::kMatrix;
                parameter.kind = isHalf ? 3 : 0;
                parameter.index = TruncateToInt32(ExpectNumber());
                parameter.name = ExpectText(kTokBracketName);
                // The count defaults to 4 when no number follows the name.
                parameter.count = Peek() == kTokNumber ? TruncateToInt32(Take().number) : 4;
                parameter.constantBuffer = int32_t(subProgram.constantBuffers.size()) - 1;
                subProgram.parameters.push_back(std::move(parameter));
                break;
            }
            case kTokSetTexture: {
                Take();
                ParserProgramParameter parameter;
                parameter.form = ParserProgramParameter::kTexture;
                if (Peek() == kTokNumber) {
                    parameter.index = TruncateToInt32(Take().number);
                    parameter.name = ExpectText(kTokBracketName);
                    parameter.dimension = Expect(kTokTextureDimension).integer;
                    // "2 [_X] 2D 5" has index 2 and sampler 5; without the last number the sampler
                    // is 2 as well.
                    parameter.sampler = Peek() == kTokNumber ? TruncateToInt32(Take().number) : parameter.index;
                } else {
                    parameter.name = ExpectText(kTokBracketName);
                    parameter.dimension = Expect(kTokTextureDimension).integer;
                    // Without a number the texture takes the count of textures read so far as both
                    // index and sampler.
                    parameter.index = parameter.sampler = subProgram.textureCount;
                }
                // Counted in both forms, so an unnumbered texture after one numbered texture gets
                // index 1, whatever number the first one had.
                ++subProgram.textureCount;
                subProgram.parameters.push_back(std::move(parameter));
                break;
            }
            case kTokKeywords:
                Take();
                Expect('{');
                while (Peek() == kTokString)
                    subProgram.keywords.push_back(Take().text);
                Expect('}');
                break;
            case kTokConstBuffer: {
                Take();
                std::string name = ExpectText(kTokString);
                // The new buffer becomes the owner of the value and matrix parameters that follow
                // it.
                subProgram.constantBuffers.emplace_back(std::move(name), TruncateToInt32(ExpectNumber()));
                break;
            }
            case kTokBindCB: {
                Take();
                std::string name = ExpectText(kTokString);
                // Kept in a list of its own, so a binding does not change which buffer the next
                // parameters belong to.
                subProgram.constantBufferBindings.emplace_back(std::move(name), TruncateToInt32(ExpectNumber()));
                break;
            }
            case kTokSetBuffer: {
                Take();
                ParserProgramParameter parameter;
                parameter.form = ParserProgramParameter::kBuffer;
                parameter.index = TruncateToInt32(ExpectNumber());
                parameter.name = ExpectText(kTokBracketName);
                subProgram.parameters.push_back(std::move(parameter));
                break;
            }
            default:
                return;
            }
        }
    }

    ParserShader& m_Shader;
    ShaderErrors& m_Errors;
    int32_t m_Renderer;
    // Open scopes, outermost first; the last is the one commands write to.
    std::deque<std::unique_ptr<ParserState>> m_States;
    // Programs read since the current pass began, by slot. The pass takes them when it closes.
    std::unique_ptr<ParserProgram> m_PendingPrograms[6];
    int m_Lookahead = 0;
    // While false, m_Lookahead is stale and the next Peek scans.
    bool m_HasLookahead = false;
    ShaderTokenValue m_Value;
    uint64_t m_ValueTextSerial = 0;  // TokenTextSerial() when m_Value.text was copied; 0 none
    int m_CategoryDepth = 0;
    // 0 while all is well; Fail sets it once and nothing resets it, so a Parser serves a single
    // Run.
    int m_Result = 0;
};

}  // namespace

// Fog values refer to these named properties until a Fog block replaces them. A literal set there
// carries nameIndex -1 and so drops the reference.
ParserStateBlock::ParserStateBlock()
{
    fogStart.nameIndex = FastPropertyName::FromString("vexil_FogStart").index;
    fogEnd.nameIndex = FastPropertyName::FromString("vexil_FogEnd").index;
    fogDensity.nameIndex = FastPropertyName::FromString("vexil_FogDensity").index;
    fogColor.nameIndex = FastPropertyName::FromString("vexil_FogColor").index;
}

// Returns the ID of a tag, adding it if it is new. IDs count up from 0 in order of first use, and
// the first spelling is kept: "Queue" and then "queue" both give the same ID.
int32_t ShaderTagToID(const char* tag)
{
    if (s_Tags == nullptr)
        s_Tags = new std::map<std::string, int32_t, CaseLess>;
    // The size is taken before the insertion, so the first tag gets 0. For a known tag emplace
    // changes nothing and the stored ID is returned.
    const auto inserted = s_Tags->emplace(tag, int32_t(s_Tags->size()));
    return inserted.first->second;
}

// Searches all entries, since the map is ordered by name. The returned pointer is good until
// ClearShaderTags frees the map.
const char* ShaderTagIDToName(int32_t id)
{
    if (s_Tags != nullptr) {
        for (const auto& entry : *s_Tags) {
            if (entry.second == id)
                return entry.first.c_str();
        }
    }
    return "<unknown tag>";
}

// Numbering starts again at 0 afterwards, so IDs held from before, such as those in parsed tag
// maps, no longer match their names.
void ClearShaderTags()
{
    delete s_Tags;
    s_Tags = nullptr;
}

// Refers to the shared variable, which the next parse changes; copy it to keep the name.
const std::string& CurrentShaderName() { return s_CurrentShaderName; }

// Returns null after a syntax error or too deep nesting. Errors recorded without stopping the
// parse, such as an invalid channel binding, still come with a shader, so callers need to look at
// errors as well.
std::unique_ptr<ParserShader> ParseShaderSource(const char* source, size_t length, int32_t rendererType,
                                                ShaderErrors& errors)
{
    // Skips a UTF-8 byte order mark. The length test keeps the three reads inside the text, and
    // the casts are needed because plain char may be signed.
    if (length > 2 && uint8_t(source[0]) == 0xEF && uint8_t(source[1]) == 0xBB && uint8_t(source[2]) == 0xBF) {
        source += 3;
        length -= 3;
    }
    // Cleared first, so a parse that fails before the name does not leave the previous shader's
    // name behind.
    s_CurrentShaderName.clear();
    auto shader = std::make_unique<ParserShader>();
    // The scanner must have the text before the parser's first Peek asks it for a token.
    ScanShaderText(source, length, &errors);
    int result;
    {
        // The inner scope destroys the parser before the scan buffer is released.
        Parser parser(*shader, errors, rendererType);
        result = parser.Run();
    }
    ReleaseScanBuffer();
    // A partly filled shader is destroyed here rather than handed out; the messages remain in
    // errors.
    if (result != 0)
        return nullptr;
    return shader;
}

}  // namespace Tessary
