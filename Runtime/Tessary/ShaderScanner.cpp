/*
 * Turns shader source text into a stream of tokens, handed out one at a time by NextToken.
 * ScanShaderText must come first: it copies the source into a single shared scanner and resets its
 * position, line and state. The state picks the keyword tables that are searched, and some
 * keywords move the scanner to another state. At each position the keyword, colour mask, number
 * and identifier that could start there are measured, and the longest is taken. The token's
 * payload stays in shared storage, read through TokenValue, until a later token overwrites it.
 * ReleaseScanBuffer frees the copy once the parser is done.
 */
#include "Runtime/Tessary/ShaderScanner.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Tessary/ShaderErrors.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace Tessary {
namespace {

// Texture, fog, stencil and colour-material are exclusive: only their own table is searched.
// Channel, comparison, colour-mask and texgen are inclusive: the main table is searched too,
// without its kMainOnly entries. MatchKeyword holds this split, so a new state needs a case there
// as well as a table.
enum ScanState : int8_t {
    kStateMain,
    kStateTexture,
    kStateFog,
    kStateColorMaterial,
    kStateStencil,
    kStateTexGen,
    kStateChannel,
    kStateComparison,
    kStateColorMask,
    kStateNone = -1,  // a keyword that leaves the state alone
};

struct Keyword {
    // Must be upper case: MatchWord folds the source byte but not this word, so a lower-case
    // letter here would never match.
    const char* word;
    int token;
    // Copied to both the integer and the number of the token value when Scan returns the keyword.
    int32_t value;
    ScanState next;
};

enum : uint8_t {
    kMainOnly = 1,      // main state only, not the inclusive states
    kNotInChannel = 2,  // not in the channel state, where the word is a channel
};

struct MainKeyword {
    Keyword keyword;
    uint8_t flags;
};

// Short alias that keeps the tables readable; an entry with it leaves the scanner in whatever
// state it was.
constexpr ScanState N = kStateNone;

// Order does not decide between words such as BLEND and BLENDOP, as the longer match wins. Several
// words may share a token and a value: RECT gives 2 like 2D, and CONSTANTCOLOR gives 1 like ONE,
// so the parser can't tell them apart. A dimension word switches to the texture state, which lasts
// until the next closing brace.
constexpr MainKeyword kMainKeywords[] = {
    {{"SHADER", kTokShader, 0, N}, 0},
    {{"PROPERTIES", kTokProperties, 0, N}, 0},
    {{"SUBSHADER", kTokSubShader, 0, N}, 0},
    {{"PASS", kTokPass, 0, kStateMain}, 0},
    {{"GRABPASS", kTokGrabPass, 0, kStateMain}, 0},
    {{"USEPASS", kTokUsePass, 0, kStateMain}, 0},
    {{"CATEGORY", kTokCategory, 0, N}, 0},
    {{"FALLBACK", kTokFallback, 0, N}, 0},
    {{"DEPENDENCY", kTokDependency, 0, N}, 0},
    {{"CUSTOMEDITOR", kTokCustomEditor, 0, N}, 0},
    {{"TAGS", kTokTags, 0, N}, 0},
    {{"NAME", kTokName, 0, N}, 0},
    {{"LOD", kTokLod, 0, N}, 0},
    {{"PROGRAM", kTokProgram, 0, kStateMain}, 0},
    {{"SUBPROGRAM", kTokSubProgram, 0, kStateMain}, 0},
    {{"GPUPROGRAMID", kTokGpuProgramID, 0, N}, 0},
    {{"RANGE", kTokRange, 0, N}, 0},
    {{"COLOR", kTokColor, 0, N}, kNotInChannel},
    {{"2D", kTokTextureDimension, 2, kStateTexture}, 0},
    {{"3D", kTokTextureDimension, 3, kStateTexture}, 0},
    {{"CUBE", kTokTextureDimension, 4, kStateTexture}, 0},
    {{"RECT", kTokTextureDimension, 2, kStateTexture}, 0},
    {{"ANY", kTokTextureDimension, 5, kStateTexture}, kMainOnly},
    {{"FLOAT", kTokFloat, 0, N}, kMainOnly},
    {{"INT", kTokFloat, 0, N}, kMainOnly},
    {{"VECTOR", kTokVector, 0, N}, kMainOnly},
    {{"ON", kTokOn, 0, N}, 0},
    {{"TRUE", kTokOn, 0, N}, 0},
    {{"OFF", kTokOff, 0, N}, 0},
    {{"FALSE", kTokOff, 0, N}, 0},
    {{"BINDCHANNELS", kTokBindChannels, 0, N}, 0},
    {{"BIND", kTokBind, 0, kStateChannel}, 0},
    {{"ZWRITE", kTokZWrite, 0, N}, 0},
    {{"ZTEST", kTokZTest, 0, kStateComparison}, 0},
    {{"ALPHATEST", kTokAlphaTest, 0, kStateComparison}, 0},
    {{"ALPHATOMASK", kTokAlphaToMask, 0, N}, 0},
    {{"CULL", kTokCull, 0, N}, 0},
    {{"OFFSET", kTokOffset, 0, N}, 0},
    {{"BLEND", kTokBlend, 0, kStateMain}, 0},
    {{"BLENDOP", kTokBlendOp, 0, kStateMain}, 0},
    {{"COLORMASK", kTokColorMask, 0, kStateColorMask}, 0},
    {{"STENCIL", kTokStencil, 0, kStateStencil}, 0},
    {{"FOG", kTokFog, 0, kStateFog}, 0},
    {{"LIGHTING", kTokLighting, 0, N}, 0},
    {{"SEPARATESPECULAR", kTokSeparateSpecular, 0, N}, 0},
    {{"COLORMATERIAL", kTokColorMaterial, 0, kStateColorMaterial}, 0},
    {{"MATERIAL", kTokMaterial, 0, N}, 0},
    {{"AMBIENT", kTokAmbient, 0, N}, 0},
    {{"DIFFUSE", kTokDiffuse, 0, N}, 0},
    {{"SPECULAR", kTokSpecular, 0, N}, 0},
    {{"EMISSION", kTokEmission, 0, N}, 0},
    {{"SHININESS", kTokShininess, 0, N}, 0},
    {{"SETTEXTURE", kTokSetTexture, 0, kStateTexture}, kMainOnly},
    {{"FRONT", kTokCullFace, 1, N}, 0},
    {{"BACK", kTokCullFace, 2, N}, 0},
    {{"ZERO", kTokBlendFactor, 0, N}, 0},
    {{"ONE", kTokBlendFactor, 1, N}, 0},
    {{"DSTCOLOR", kTokBlendFactor, 2, N}, 0},
    {{"SRCCOLOR", kTokBlendFactor, 3, N}, 0},
    {{"ONEMINUSDSTCOLOR", kTokBlendFactor, 4, N}, 0},
    {{"SRCALPHA", kTokBlendFactor, 5, N}, 0},
    {{"ONEMINUSSRCCOLOR", kTokBlendFactor, 6, N}, 0},
    {{"DSTALPHA", kTokBlendFactor, 7, N}, 0},
    {{"ONEMINUSDSTALPHA", kTokBlendFactor, 8, N}, 0},
    {{"SRCALPHASATURATE", kTokBlendFactor, 9, N}, 0},
    {{"ONEMINUSSRCALPHA", kTokBlendFactor, 10, N}, 0},
    {{"CONSTANTCOLOR", kTokBlendFactor, 1, N}, 0},
    {{"CONSTANTALPHA", kTokBlendFactor, 1, N}, 0},
    {{"ONEMINUSCONSTANTCOLOR", kTokBlendFactor, 0, N}, 0},
    {{"ONEMINUSCONSTANTALPHA", kTokBlendFactor, 0, N}, 0},
    {{"ADD", kTokBlendOperation, 0, N}, 0},
    {{"SUB", kTokBlendOperation, 1, N}, 0},
    {{"REVSUB", kTokBlendOperation, 2, N}, 0},
    {{"MIN", kTokBlendOperation, 3, N}, 0},
    {{"MAX", kTokBlendOperation, 4, N}, 0},
    {{"LOGICALCLEAR", kTokBlendOperation, 5, N}, 0},
    {{"LOGICALSET", kTokBlendOperation, 6, N}, 0},
    {{"LOGICALCOPY", kTokBlendOperation, 7, N}, 0},
    {{"LOGICALCOPYINVERTED", kTokBlendOperation, 8, N}, 0},
    {{"LOGICALNOOP", kTokBlendOperation, 9, N}, 0},
    {{"LOGICALINVERT", kTokBlendOperation, 10, N}, 0},
    {{"LOGICALAND", kTokBlendOperation, 11, N}, 0},
    {{"LOGICALNAND", kTokBlendOperation, 12, N}, 0},
    {{"LOGICALOR", kTokBlendOperation, 13, N}, 0},
    {{"LOGICALNOR", kTokBlendOperation, 14, N}, 0},
    {{"LOGICALXOR", kTokBlendOperation, 15, N}, 0},
    {{"LOGICALEQUIV", kTokBlendOperation, 16, N}, 0},
    {{"LOGICALANDREVERSE", kTokBlendOperation, 17, N}, 0},
    {{"LOGICALANDINVERTED", kTokBlendOperation, 18, N}, 0},
    {{"LOGICALORREVERSE", kTokBlendOperation, 19, N}, 0},
    {{"LOGICALORINVERTED", kTokBlendOperation, 20, N}, 0},
    {{"MATRIX", kTokMatrix, 0, N}, kMainOnly},
    {{"MATRIXHALF", kTokMatrixHalf, 0, N}, kMainOnly},
    {{"KEYWORDS", kTokKeywords, 0, N}, kMainOnly},
    {{"CONSTBUFFER", kTokConstBuffer, 0, N}, kMainOnly},
    {{"BINDCB", kTokBindCB, 0, N}, kMainOnly},
    {{"SETBUFFER", kTokSetBuffer, 0, N}, kMainOnly},
    {{"VECTORINT", kTokVectorInt, 0, N}, kMainOnly},
    {{"SCALARINT", kTokScalarInt, 0, N}, kMainOnly},
    {{"VECTORBOOL", kTokVectorBool, 0, N}, kMainOnly},
    {{"SCALARBOOL", kTokScalarBool, 0, N}, kMainOnly},
    {{"VECTORHALF", kTokVectorHalf, 0, N}, kMainOnly},
    {{"SCALARHALF", kTokScalarHalf, 0, N}, kMainOnly},
    {{"VECTORSHORT", kTokVectorShort, 0, N}, kMainOnly},
    {{"SCALARSHORT", kTokScalarShort, 0, N}, kMainOnly},
};

// Each entry returns to the main state, so BIND opens the channel state for one channel word.
// COLOR and COLOR0 are the same channel, but TEXCOORD (3) and TEXCOORD0 (4) are not. "ATTR10"
// matches both ATTR1 and ATTR10 and the longer one wins; "ATTR16" is an identifier of 6
// characters, which beats the 5 of ATTR1.
constexpr Keyword kChannelKeywords[] = {
    {"VERTEX", kTokChannel, 0, kStateMain},     {"COLOR", kTokChannel, 1, kStateMain},
    {"COLOR0", kTokChannel, 1, kStateMain},     {"NORMAL", kTokChannel, 2, kStateMain},
    {"TEXCOORD", kTokChannel, 3, kStateMain},   {"TEXCOORD0", kTokChannel, 4, kStateMain},
    {"TEXCOORD1", kTokChannel, 5, kStateMain},  {"TEXCOORD2", kTokChannel, 6, kStateMain},
    {"TEXCOORD3", kTokChannel, 7, kStateMain},  {"TEXCOORD4", kTokChannel, 8, kStateMain},
    {"TEXCOORD5", kTokChannel, 9, kStateMain},  {"TEXCOORD6", kTokChannel, 10, kStateMain},
    {"TEXCOORD7", kTokChannel, 11, kStateMain}, {"ATTR0", kTokChannel, 12, kStateMain},
    {"ATTR1", kTokChannel, 13, kStateMain},     {"ATTR2", kTokChannel, 14, kStateMain},
    {"ATTR3", kTokChannel, 15, kStateMain},     {"ATTR4", kTokChannel, 16, kStateMain},
    {"ATTR5", kTokChannel, 17, kStateMain},     {"ATTR6", kTokChannel, 18, kStateMain},
    {"ATTR7", kTokChannel, 19, kStateMain},     {"ATTR8", kTokChannel, 20, kStateMain},
    {"ATTR9", kTokChannel, 21, kStateMain},     {"ATTR10", kTokChannel, 22, kStateMain},
    {"ATTR11", kTokChannel, 23, kStateMain},    {"ATTR12", kTokChannel, 24, kStateMain},
    {"ATTR13", kTokChannel, 25, kStateMain},    {"ATTR14", kTokChannel, 26, kStateMain},
    {"ATTR15", kTokChannel, 27, kStateMain},
};

// The same eight words are needed with two follow-up states: after ZTEST or ALPHATEST one word
// ends the comparison state, while inside a stencil block the state must stay. The last entry has
// no trailing comma, so the place of use supplies it.
#define VEXIL_COMPARISONS(next)                                                                                \
    {"NEVER", kTokComparison, 1, next}, {"LESS", kTokComparison, 2, next}, {"EQUAL", kTokComparison, 3, next}, \
        {"LEQUAL", kTokComparison, 4, next}, {"GREATER", kTokComparison, 5, next},                             \
        {"NOTEQUAL", kTokComparison, 6, next}, {"GEQUAL", kTokComparison, 7, next},                            \
    {                                                                                                          \
        "ALWAYS", kTokComparison, 8, next                                                                      \
    }

constexpr Keyword kComparisonKeywords[] = {VEXIL_COMPARISONS(kStateMain)};

// These go back to the texture state, not to main, because TEXGEN is a keyword only inside a
// texture block and the rest of that block is still to be scanned.
constexpr Keyword kTexGenKeywords[] = {
    {"SPHEREMAP", kTokTexGenMode, 0, kStateTexture},    {"EYELINEAR", kTokTexGenMode, 0, kStateTexture},
    {"CUBEREFLECT", kTokTexGenMode, 0, kStateTexture},  {"CUBENORMAL", kTokTexGenMode, 0, kStateTexture},
    {"OBJECTLINEAR", kTokTexGenMode, 0, kStateTexture},
};

// The main table is not searched in this state, so words valid in both places, such as VECTOR or
// MATRIX, have to be repeated here. The two-word entries hold exactly one space: "previous alpha"
// matches 14 characters and gives source 4, while with two spaces between the words it gives
// source 0 and then the identifier "alpha".
constexpr Keyword kTextureKeywords[] = {
    {"BIND", kTokBind, 0, N},
    {"SETTEXTURE", kTokSetTexture, 0, N},
    {"CONSTANTCOLOR", kTokConstantColor, 0, N},
    {"COMBINE", kTokCombine, 0, N},
    {"PREVIOUS", kTokCombinerSource, 0, N},
    {"TEXTURE", kTokCombinerSource, 1, N},
    {"CONSTANT", kTokCombinerSource, 2, N},
    {"PRIMARY", kTokCombinerSource, 3, N},
    {"PREVIOUS ALPHA", kTokCombinerSource, 4, N},
    {"TEXTURE ALPHA", kTokCombinerSource, 5, N},
    {"CONSTANT ALPHA", kTokCombinerSource, 6, N},
    {"PRIMARY ALPHA", kTokCombinerSource, 7, N},
    {"ONE", kTokOne, 0, N},
    {"QUAD", kTokQuad, 0, N},
    {"DOUBLE", kTokDouble, 0, N},
    {"LERP", kTokLerp, 0, N},
    {"DOT3", kTokDot3, 0, N},
    {"DOT3RGBA", kTokDot3Rgba, 0, N},
    {"LIGHTMAPMODE", kTokLightmapMode, 0, N},
    {"TEXGEN", kTokTexGen, 0, kStateTexGen},
    {"2D", kTokTextureDimension, 2, N},
    {"RECT", kTokTextureDimension, 2, N},
    {"3D", kTokTextureDimension, 3, N},
    {"CUBE", kTokTextureDimension, 4, N},
    {"ANY", kTokTextureDimension, 5, N},
    {"FLOAT", kTokFloat, 0, N},
    {"INT", kTokFloat, 0, N},
    {"VECTOR", kTokVector, 0, N},
    {"MATRIX", kTokMatrix, 0, N},
    {"MATRIXHALF", kTokMatrixHalf, 0, N},
    {"KEYWORDS", kTokKeywords, 0, N},
    {"CONSTBUFFER", kTokConstBuffer, 0, N},
    {"BINDCB", kTokBindCB, 0, N},
    {"SETBUFFER", kTokSetBuffer, 0, N},
    {"VECTORINT", kTokVectorInt, 0, N},
    {"SCALARINT", kTokScalarInt, 0, N},
    {"VECTORBOOL", kTokVectorBool, 0, N},
    {"SCALARBOOL", kTokScalarBool, 0, N},
    {"VECTORHALF", kTokVectorHalf, 0, N},
    {"SCALARHALF", kTokScalarHalf, 0, N},
    {"VECTORSHORT", kTokVectorShort, 0, N},
    {"SCALARSHORT", kTokScalarShort, 0, N},
};

// OFF is a fog mode here, not the kTokOff of the main table, and GLOBAL carries -1, so a consumer
// must read the value as signed. No entry changes the state; the closing brace does.
constexpr Keyword kFogKeywords[] = {
    {"COLOR", kTokColor, 0, N}, {"MODE", kTokMode, 0, N},    {"DENSITY", kTokDensity, 0, N},
    {"RANGE", kTokRange, 0, N}, {"OFF", kTokFogMode, 0, N},  {"LINEAR", kTokFogMode, 1, N},
    {"EXP", kTokFogMode, 2, N}, {"EXP2", kTokFogMode, 3, N}, {"GLOBAL", kTokFogMode, -1, N},
};

// PASS and ZERO mean something else here than in the main table: PASS gives kTokStencilPass rather
// than opening a pass, and ZERO is stencil operation 1 rather than blend factor 0. That works
// because this state never searches the main table.
constexpr Keyword kStencilKeywords[] = {
    {"REF", kTokRef, 0, N},
    {"READMASK", kTokReadMask, 0, N},
    {"WRITEMASK", kTokWriteMask, 0, N},
    {"COMP", kTokComp, 0, N},
    {"COMPFRONT", kTokCompFront, 0, N},
    {"COMPBACK", kTokCompBack, 0, N},
    {"PASS", kTokStencilPass, 0, N},
    {"FAIL", kTokFail, 0, N},
    {"ZFAIL", kTokZFail, 0, N},
    {"PASSFRONT", kTokPassFront, 0, N},
    {"FAILFRONT", kTokFailFront, 0, N},
    {"ZFAILFRONT", kTokZFailFront, 0, N},
    {"PASSBACK", kTokPassBack, 0, N},
    {"FAILBACK", kTokFailBack, 0, N},
    {"ZFAILBACK", kTokZFailBack, 0, N},
    VEXIL_COMPARISONS(N),
    {"KEEP", kTokStencilOperation, 0, N},
    {"ZERO", kTokStencilOperation, 1, N},
    {"REPLACE", kTokStencilOperation, 2, N},
    {"INCRSAT", kTokStencilOperation, 3, N},
    {"DECRSAT", kTokStencilOperation, 4, N},
    {"INVERT", kTokStencilOperation, 5, N},
    {"INCRWRAP", kTokStencilOperation, 6, N},
    {"DECRWRAP", kTokStencilOperation, 7, N},
};

constexpr Keyword kColorMaterialKeywords[] = {
    {"EMISSION", kTokColorMaterialMode, 1, kStateMain},
    {"AMBIENTANDDIFFUSE", kTokColorMaterialMode, 2, kStateMain},
};

#undef VEXIL_COMPARISONS

// All the state of one scan. Position never moves backwards during a scan, and the input is not
// resized while tokens are read, so pointers into it hold for the whole of a Scan call.
struct Scanner {
    std::vector<char> input;  // the source and two zero bytes
    // Counts the source bytes only, without the two zero bytes behind them; every bounds check
    // uses this and not input.size().
    size_t length = 0;
    size_t position = 0;
    int32_t line = 1;
    ScanState state = kStateMain;
    // Set at the first 0 token, so the stream can't start again in the middle of the source after
    // a failed directive or comment.
    bool ended = false;
    // Borrowed, not owned: it has to outlive the scan, or be dropped by ReleaseScanBuffer before
    // it is destroyed.
    ShaderErrors* errors = nullptr;
    // Carried over from token to token: a token writes just the fields it has a value for, and the
    // others keep what an earlier token left.
    ShaderTokenValue value;
};

Scanner s_Scanner;
// Counts every change of the token text (the text stays as it was over tokens that carry none).
uint64_t s_TextSerial = 1;

inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
// '#' counts as a name start so that directives are measured like identifiers. A word such as
// "#foo" that is no directive therefore comes out as an ordinary identifier.
inline bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// Length of the keyword at p (the bytes up to end), 0 when it does not match there.
size_t MatchWord(const char* word, const char* p, const char* end)
{
    size_t i = 0;
    for (; word[i] != 0; ++i) {
        // The bound is tested before the byte is read, so a word cut off by the end of the source
        // does not match.
        if (p + i >= end || Upper(p[i]) != word[i])
            return 0;
    }
    // This may be just a prefix of the source word: COLOR matches the first 5 characters of
    // "Colored". Scan rejects such a match because the identifier there is longer.
    return i;
}

// The keyword is null exactly when the length is 0.
struct Match {
    const Keyword* keyword = nullptr;
    size_t length = 0;
};

constexpr const char* WordOf(const Keyword& entry) { return entry.word; }
constexpr const char* WordOf(const MainKeyword& entry) { return entry.keyword.word; }

// A keyword table's entries grouped by the first character of their word, each group in table order. A token is
// compared only with the keywords that start as it does (every token is scanned against the tables, and most
// entries differ at once), and the first of the longest matches still wins, as when every entry is compared.
template <size_t Count>
struct KeywordIndex {
    uint16_t order[Count];
    // The extra entry gives group 255 an end too. A character that starts no keyword has two equal
    // neighbours here, hence an empty group.
    uint16_t start[257];  // group c is order[start[c]] to order[start[c + 1] - 1]
};

// Runs at compile time, with one pass over the table for each byte value. For the colour-material
// table, 'A' (65) comes before 'E' (69), so order becomes {1, 0}, with start[65] = 0, start[66] to
// start[69] = 1, and start[70] onwards = 2.
template <class Entry, size_t Count>
constexpr KeywordIndex<Count> IndexKeywords(const Entry (&table)[Count])
{
    KeywordIndex<Count> index{};
    uint16_t next = 0;
    for (int c = 0; c < 256; ++c) {
        index.start[c] = next;
        for (size_t i = 0; i < Count; ++i) {
            // The cast keeps the comparison right where char is signed, and matches the cast in
            // Candidates.
            if (static_cast<uint8_t>(WordOf(table[i])[0]) == c)
                index.order[next++] = static_cast<uint16_t>(i);
        }
    }
    index.start[256] = next;
    return index;
}

// Each index belongs to one table and must be built from it. Since the entry count is part of the
// type, passing an index of another size to MatchTable does not compile.
constexpr auto kMainIndex = IndexKeywords(kMainKeywords);
constexpr auto kChannelIndex = IndexKeywords(kChannelKeywords);
constexpr auto kComparisonIndex = IndexKeywords(kComparisonKeywords);
constexpr auto kTexGenIndex = IndexKeywords(kTexGenKeywords);
constexpr auto kTextureIndex = IndexKeywords(kTextureKeywords);
constexpr auto kFogIndex = IndexKeywords(kFogKeywords);
constexpr auto kStencilIndex = IndexKeywords(kStencilKeywords);
constexpr auto kColorMaterialIndex = IndexKeywords(kColorMaterialKeywords);

// The entries of the table that the word at p may be: those whose word starts with its first character.
template <class Entry, size_t Count>
struct Candidates {
    const Entry* table;
    const uint16_t* first;
    const uint16_t* last;

    Candidates(const Entry (&entries)[Count], const KeywordIndex<Count>& index, const char* p, const char* end)
        : table(entries), first(index.order), last(index.order)
    {
        // At the end of the source both pointers stay equal, which makes an empty range instead of
        // reading a byte past it.
        if (p < end) {
            // Folded as in MatchWord, so "shader" looks in the group of 'S'. Going through uint8_t
            // keeps bytes above 127 from becoming negative indexes.
            const uint8_t c = static_cast<uint8_t>(Upper(*p));
            first = index.order + index.start[c];
            last = index.order + index.start[c + 1];
        }
    }
};

template <size_t Count>
void MatchTable(const Keyword (&table)[Count], const KeywordIndex<Count>& index, const char* p, const char* end,
                Match& best)
{
    const Candidates<Keyword, Count> candidates(table, index, p, end);
    for (const uint16_t* i = candidates.first; i != candidates.last; ++i) {
        const Keyword& entry = table[*i];
        const size_t length = MatchWord(entry.word, p, end);
        // Strictly longer, so an earlier entry or a match already in best is kept on a tie.
        if (length > best.length) {
            best.keyword = &entry;
            best.length = length;
        }
    }
}

// Finds the longest keyword at p that exists in the given state. The exclusive states return
// straight after their own table; the others break out of the switch and go on to the main table
// with best already holding their own match.
Match MatchKeyword(ScanState state, const char* p, const char* end)
{
    Match best;
    switch (state) {
    case kStateTexture:
        MatchTable(kTextureKeywords, kTextureIndex, p, end, best);
        return best;
    case kStateFog:
        MatchTable(kFogKeywords, kFogIndex, p, end, best);
        return best;
    case kStateStencil:
        MatchTable(kStencilKeywords, kStencilIndex, p, end, best);
        return best;
    case kStateColorMaterial:
        MatchTable(kColorMaterialKeywords, kColorMaterialIndex, p, end, best);
        return best;
    case kStateChannel:
        MatchTable(kChannelKeywords, kChannelIndex, p, end, best);
        break;
    case kStateComparison:
        MatchTable(kComparisonKeywords, kComparisonIndex, p, end, best);
        break;
    case kStateTexGen:
        MatchTable(kTexGenKeywords, kTexGenIndex, p, end, best);
        break;
    // The main and colour-mask states have no keyword table of their own; mask words are measured
    // separately in Scan.
    default:
        break;
    }
    const Candidates<MainKeyword, std::size(kMainKeywords)> candidates(kMainKeywords, kMainIndex, p, end);
    for (const uint16_t* i = candidates.first; i != candidates.last; ++i) {
        const MainKeyword& entry = kMainKeywords[*i];
        // For example, right after ZTEST the word "Float" is an identifier, not kTokFloat, as the
        // scanner is still in the comparison state.
        if ((entry.flags & kMainOnly) && state != kStateMain)
            continue;
        if ((entry.flags & kNotInChannel) && state == kStateChannel)
            continue;
        const size_t length = MatchWord(entry.keyword.word, p, end);
        if (length > best.length) {
            // Points into a constant table, so the match stays valid after this function returns.
            best.keyword = &entry.keyword;
            best.length = length;
        }
    }
    return best;
}

// Measures an optional minus, then digits with an optional fraction, or a dot with at least one
// digit. "-.5" gives 3, "1." gives 2, and "-" or "." alone gives 0. There is no plus sign and no
// exponent: "1e3" is the number 1 followed by the identifier "e3".
size_t MatchNumber(const char* p, const char* end)
{
    const char* q = p;
    if (q < end && *q == '-')
        ++q;
    if (q < end && IsDigit(*q)) {
        while (q < end && IsDigit(*q))
            ++q;
        if (q < end && *q == '.') {
            ++q;
            while (q < end && IsDigit(*q))
                ++q;
        }
        return size_t(q - p);
    }
    if (q + 1 < end && *q == '.' && IsDigit(q[1])) {
        q += 2;
        while (q < end && IsDigit(*q))
            ++q;
        return size_t(q - p);
    }
    return 0;
}

// Expects a range measured by MatchNumber: the first byte is read without a bounds check. The
// decimal point is a dot whatever the locale. For "-2.5" the first loop gives 2, the second adds 5
// * 0.1, and the sign is applied last.
float ConvertNumber(const char* p, const char* end)
{
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    double value = 0.0;
    while (p < end && IsDigit(*p))
        value = value * 10.0 + (*p++ - '0');
    if (p < end && *p == '.') {
        ++p;
        double weight = 1.0;
        while (p < end && IsDigit(*p)) {
            weight *= 0.1;
            value += (*p++ - '0') * weight;
        }
    }
    return float(negative ? -value : value);
}

// "[" name-start, then name characters, blanks, parentheses, commas and dots, then "]".
size_t MatchBracketName(const char* p, const char* end)
{
    // The caller has already seen the '[' at p. "[_Cull]" gives 7, while "[1]" and "[ x]" give 0
    // because a name must start right after the bracket.
    if (p + 1 >= end || !IsNameStart(p[1]))
        return 0;
    const char* q = p + 2;
    while (q < end && (IsNameChar(*q) || *q == ' ' || *q == '\t' || *q == '(' || *q == ')' || *q == ',' || *q == '.'))
        ++q;
    // A line break is not among the accepted characters, so a bracketed name can't hide one from
    // the line count.
    return (q < end && *q == ']') ? size_t(q + 1 - p) : 0;
}

// Letters may repeat and come in any order. The run may end inside a longer word: "Red" gives 1,
// and Scan then prefers the identifier of length 3.
size_t MatchColorMask(const char* p, const char* end)
{
    const char* q = p;
    while (q < end) {
        const char c = Upper(*q);
        if (c != 'R' && c != 'G' && c != 'B' && c != 'A' && c != '0')
            break;
        ++q;
    }
    return size_t(q - p);
}

void Report(const std::string& message, bool warning)
{
    // Without a receiver the message is dropped, but the scan behaves the same.
    if (s_Scanner.errors != nullptr)
        s_Scanner.errors->AddError(message, s_Scanner.line, warning);
}

// Counts one line break at position (\r\n, \n\r, \r or \n), answering its length (0 when none is there).
size_t LineBreakLength(const char* p, const char* end)
{
    if (p >= end || (*p != '\n' && *p != '\r'))
        return 0;
    // The two characters must differ: "\r\n" is one break, while "\n\n" is two breaks of length 1,
    // so blank lines are counted.
    if (p + 1 < end && (p[1] == '\n' || p[1] == '\r') && p[1] != *p)
        return 2;
    return 1;
}

// A #LINE directive may set the line to the largest int: counting past it stays there rather than wrap.
void CountLine(Scanner& s)
{
    if (s.line < INT_MAX)
        ++s.line;
}

void SkipBlanks(Scanner& s)
{
    // Stops at a line break, so a directive can't take its operand from the next line.
    while (s.position < s.length && (s.input[s.position] == ' ' || s.input[s.position] == '\t'))
        ++s.position;
}

void ScanLineDirective(Scanner& s)
{
    SkipBlanks(s);
    // 64 bits leave room for one more step from the cap: INT_MAX * 10 + 9 still fits before it is
    // cut back.
    int64_t line = 0;
    int digits = 0;
    while (s.position < s.length && digits < 255 && IsDigit(s.input[s.position])) {
        line = line * 10 + (s.input[s.position] - '0');
        if (line > INT_MAX)
            line = INT_MAX;  // saturates: a long number never wraps into a negative line
        ++s.position;
        ++digits;
    }
    if (s.position < s.length)
        ++s.position;  // the character that ends the digits
    s.line = int32_t(line);
}

// Answers false when the directive is not terminated (the token stream then ends).
bool ScanMessageDirective(Scanner& s, bool warning)
{
    SkipBlanks(s);
    const char* notTerminated = warning ? "#warning not terminated" : "#error not terminated";
    const char* p = s.input.data() + s.position;
    const char* end = s.input.data() + s.length;
    // An empty message is treated like a missing terminator, and so is a zero byte at its start.
    if (p >= end || *p == 0 || *p == '\n' || *p == '\r') {
        ReportParseError(notTerminated);
        return false;
    }
    const char* q = p;
    while (q < end && *q != 0 && *q != '\n' && *q != '\r')
        ++q;
    // The message has to end in a line break; reaching the end of the source or a zero byte first
    // is a parse error that ends the stream.
    if (q >= end || *q == 0) {
        ReportParseError(notTerminated);
        return false;
    }
    Report(std::string(p, q), warning);
    s.position = size_t(q - s.input.data()) + LineBreakLength(q, end);
    return true;
}

// Answers false at the end of input inside the comment.
bool SkipBlockComment(Scanner& s)
{
    int depth = 1;
    const char* end = s.input.data() + s.length;
    while (s.position < s.length) {
        const char* p = s.input.data() + s.position;
        if (p[0] == '/' && p + 1 < end && p[1] == '*') {
            ++depth;
            s.position += 2;
        } else if (p[0] == '*' && p + 1 < end && p[1] == '/') {
            s.position += 2;
            if (--depth == 0)
                return true;
        } else if (const size_t breakLength = LineBreakLength(p, end)) {
            CountLine(s);
            s.position += breakLength;
        } else {
            ++s.position;
        }
    }
    ReportParseError("Block comment not closed (EOF in comment)");
    return false;
}

// Passes over everything, braces and identifiers included, until one of the two mode words begins,
// then returns it and goes back to the main state. If neither word follows, it runs to the end of
// the source and the stream ends.
int ScanColorMaterial(Scanner& s)
{
    const char* end = s.input.data() + s.length;
    while (s.position < s.length) {
        const char* p = s.input.data() + s.position;
        Match match;
        MatchTable(kColorMaterialKeywords, kColorMaterialIndex, p, end, match);
        if (match.keyword != nullptr) {
            s.position += match.length;
            s.value.integer = match.keyword->value;
            s.state = match.keyword->next;
            return match.keyword->token;
        }
        ++s.position;
    }
    return 0;
}

// Each turn of the loop either returns or moves the position forward, so it ends. Blanks, line
// breaks, comments and directives yield no token and start another turn; a 0 means the end of the
// source or a failed directive or comment.
int Scan(Scanner& s)
{
    if (s.state == kStateColorMaterial)
        return ScanColorMaterial(s);
    const char* base = s.input.data();
    const char* end = base + s.length;
    for (;;) {
        if (s.position >= s.length)
            return 0;
        const char* p = base + s.position;
        const char c = *p;
        if (c == ' ' || c == '\t') {
            ++s.position;
            continue;
        }
        if (const size_t breakLength = LineBreakLength(p, end)) {
            CountLine(s);
            s.position += breakLength;
            continue;
        }
        if (c == '/' && p + 1 < end && p[1] == '/') {
            // Stops before the line break so that the next turn counts it.
            while (s.position < s.length && base[s.position] != '\n' && base[s.position] != '\r')
                ++s.position;
            continue;
        }
        if (c == '/' && p + 1 < end && p[1] == '*') {
            s.position += 2;
            if (!SkipBlockComment(s))
                return 0;
            continue;
        }
        if (c == '"') {
            const char* q = p + 1;
            // There are no escape sequences: a backslash is an ordinary character and the next
            // quote ends the string.
            while (q < end && *q != '"')
                ++q;
            if (q < end) {
                for (const char* r = p + 1; r < q; ++r) {
                    if (*r == '\n')
                        CountLine(s);
                }
                ++s_TextSerial;
                s.value.text.assign(p + 1, q);
                s.position = size_t(q + 1 - base);
                return kTokString;
            }
            // No closing quote was found up to the end of the source: the quote becomes a token by
            // itself and scanning goes on right behind it.
            ++s.position;
            return '"';
        }
        if (c == '[') {
            if (const size_t length = MatchBracketName(p, end)) {
                ++s_TextSerial;
                // Leaves out both brackets: "[_Cull]" has length 7 and gives "_Cull".
                s.value.text.assign(p + 1, p + length - 1);
                s.position += length;
                return kTokBracketName;
            }
            ++s.position;
            return '[';
        }
        // In the main state a '}' skips this branch and is returned as a single byte further down.
        if (c == '}' && s.state != kStateMain) {
            // The blocks and the texture block end at the brace; the inclusive states return it as it is.
            if (s.state == kStateTexture || s.state == kStateFog || s.state == kStateStencil)
                s.state = kStateMain;
            ++s.position;
            return '}';
        }

        // Longest match among the keywords, colour-mask words, numbers and identifiers; on equal lengths the
        // directives, then keywords, then mask words come first.
        size_t identifierLength = 0;
        if (IsNameStart(c)) {
            const char* q = p + 1;
            while (q < end && IsNameChar(*q))
                ++q;
            identifierLength = size_t(q - p);
            if (c == '#') {
                // The length test makes the directive match whole words only: "#lines" has 6
                // characters and stays an identifier.
                if (identifierLength == 5 && MatchWord("#LINE", p, end) == 5) {
                    s.position += 5;
                    ScanLineDirective(s);
                    continue;
                }
                if ((identifierLength == 8 && MatchWord("#WARNING", p, end) == 8) ||
                    (identifierLength == 6 && MatchWord("#ERROR", p, end) == 6)) {
                    s.position += identifierLength;
                    // The length tells the two directives apart: 8 is #WARNING, 6 is #ERROR.
                    if (!ScanMessageDirective(s, identifierLength == 8))
                        return 0;
                    continue;
                }
            }
        }
        const Match keyword = MatchKeyword(s.state, p, end);
        // Outside this state a word such as "RGB" must remain an identifier, so the mask is not
        // measured there.
        const size_t maskLength = s.state == kStateColorMask ? MatchColorMask(p, end) : 0;
        const size_t numberLength = MatchNumber(p, end);
        const size_t longest = std::max(std::max(keyword.length, maskLength), std::max(numberLength, identifierLength));
        if (longest == 0) {
            ++s.position;
            // Going through unsigned char gives bytes above 127 the codes 128 to 255 instead of
            // negative ones. A zero byte in the source gives 0, which ends the stream.
            return static_cast<unsigned char>(c);
        }
        s.position += longest;
        // The longest is above 0 here, so an equal keyword length implies a keyword that is not
        // null. "Blend" ties at 5 with the identifier and is a keyword; "BlendMode" is an
        // identifier of 9; "2D" beats the number "2" by one character.
        if (keyword.length == longest) {
            s.value.integer = keyword.keyword->value;
            s.value.number = float(keyword.keyword->value);
            if (keyword.keyword->next != kStateNone)
                s.state = keyword.keyword->next;
            return keyword.keyword->token;
        }
        // Comes before the number test, so after COLORMASK a "0" is a mask with no channels and
        // not the number 0.
        if (maskLength == longest) {
            int32_t mask = 0;
            for (size_t i = 0; i < longest; ++i) {
                switch (Upper(p[i])) {
                // The bits are combined with OR, so repeated letters change nothing: "RGB" gives 8
                // | 4 | 2 = 14, "RGBA" gives 15, and a '0' adds no bit.
                case 'A':
                    mask |= 1;
                    break;
                case 'B':
                    mask |= 2;
                    break;
                case 'G':
                    mask |= 4;
                    break;
                case 'R':
                    mask |= 8;
                    break;
                default:
                    break;
                }
            }
            s.value.integer = mask;
            s.value.number = float(mask);
            s.state = kStateMain;
            return kTokColorMaskValue;
        }
        if (numberLength == longest) {
            // Only the number is set; the integer still holds the value of an earlier token.
            s.value.number = ConvertNumber(p, p + longest);
            return kTokNumber;
        }
        ++s_TextSerial;
        // The text keeps the case of the source, as folding is done only while comparing.
        s.value.text.assign(p, longest);
        return kTokIdentifier;
    }
}

}  // namespace

// Drops any scan in progress, since there is one scanner. The caller may free its bytes after the
// call, but the errors object stays in use.
void ScanShaderText(const char* bytes, size_t length, ShaderErrors* errors)
{
    Scanner& s = s_Scanner;
    s.input.assign(bytes, bytes + length);
    s.input.push_back(0);
    s.input.push_back(0);
    s.length = length;
    s.position = 0;
    s.line = 1;
    s.state = kStateMain;
    s.ended = false;
    s.errors = errors;
    s.value = ShaderTokenValue();
    // The reset above emptied the text, so the serial must move. It is not set back to its start
    // value, so a copy kept from an earlier scan can't pass for current.
    ++s_TextSerial;
}

// Returns 0 at the end and on each call after it, even when an unterminated directive left source
// unread.
int NextToken()
{
    Scanner& s = s_Scanner;
    if (s.ended)
        return 0;
    const int token = Scan(s);
    if (token == 0)
        s.ended = true;
    return token;
}

// Refers to the shared value, which the following tokens overwrite in place: copy whatever is
// needed before calling NextToken again.
const ShaderTokenValue& TokenValue() { return s_Scanner.value; }

uint64_t TokenTextSerial() { return s_TextSerial; }

// The line the scanner has reached, not where the last token began: a string that spans lines has
// already moved it on.
int32_t ScannerLine() { return s_Scanner.line; }

void ReleaseScanBuffer()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do. The last
    // value and line stay readable, and NextToken then returns 0 because position and length are
    // both 0.
    std::vector<char>().swap(s_Scanner.input);
    s_Scanner.length = 0;
    s_Scanner.position = 0;
    // From here until the next ScanShaderText, reported parse errors are dropped.
    s_Scanner.errors = nullptr;
}

// Used by the scanner itself and open to the parser, so both kinds of errors carry the same prefix
// and the scanner's current line. They are recorded as errors, never as warnings.
void ReportParseError(const char* message) { Report(FormatString("Parse error: %s", message), false); }

}  // namespace Tessary
