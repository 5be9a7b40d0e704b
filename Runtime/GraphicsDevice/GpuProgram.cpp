/*
 * Sorts shader sources by the prefix they begin with and makes GPU programs only from those meant
 * for the current renderer. GfxDevice::CreateGpuProgram classifies the source, hands a GLSL or
 * Metal body to its creator and returns null for the other kinds. The creator also receives a
 * CreateGpuProgramOutput, which owns its parameter set until that is released.
 * IsProgramForOtherRenderer repeats the prefix tests without creating anything, so a new prefix or
 * renderer concerns both. Two text helpers extract #ifdef sections and recognise array parameter
 * names.
 */
#include "Runtime/GraphicsDevice/GpuProgram.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/Internal/GpuProgramCreation.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <algorithm>
#include <cstring>

namespace {

const char kGLSLPrefix[] = "!!GLSL";
const char kGLES3Prefix[] = "!!GLES3";
const char kGLESPrefix[] = "!!GLES";
const char kErrorVariant[] = "!!error";
const char* const kMetalPrefixes[] = {"metal_vs", "metal_fs"};
// Sources of other platforms: never created here. The two AGAL prefixes are not skipped by the loader.
const char* const kOtherPlatformPrefixes[] = {
    "vs_2_0",  "vs_3_0",      "ps_2_0",      "ps_3_0",     "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11",
    "vs_4_0",  "vs_5_0",      "ps_dx11",     "ps_4_0",     "ps_5_0",         "gs_4_0",         "gs_5_0",
    "hs_5_0",  "ds_5_0",      "vs_360",      "ps_360",     "sce_vp_rsx",     "sce_fp_rsx",     "agal_vs",
    "agal_ps", "sce_vp_psp2", "sce_fp_psp2", "sce_vp_psm", "sce_fp_psm",     "sce_vs",         "sce_ps",
    "sce_hs",  "sce_ds",      "sce_gs",      "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0",     "3.0-!!ARBfp1.0",
};

// strncmp stops at the text's terminator, so a text shorter than the prefix does not match and is
// not read past its end.
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Returns the table's own entry, not a pointer into text, so a caller can compare the result with
// a whole prefix name. The first match in table order wins.
template <size_t N>
const char* MatchingPrefix(const char* text, const char* const (&prefixes)[N])
{
    for (const char* prefix : prefixes)
        if (StartsWith(text, prefix))
            return prefix;
    return nullptr;
}

bool IsSectionSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// ---- GpuProgram ----

GpuProgram::GpuProgram() = default;
GpuProgram::~GpuProgram() = default;
bool GpuProgram::IsSupported() const { return !m_NotSupported; }

// ---- Creation output ----

CreateGpuProgramOutput::CreateGpuProgramOutput() = default;

CreateGpuProgramOutput::~CreateGpuProgramOutput()
{
    // Null after ReleaseParameterSet, which makes this delete do nothing. The channel assignment
    // came from VexilNew, so it goes back through VexilDelete with the same label.
    delete m_ParameterSet;
    VexilDelete(m_ChannelAssignment, kMemGfxDevice);
}

GpuProgramParameterSet& CreateGpuProgramOutput::CreateParameterSet()
{
    // Plain new: a set handed over may end in GfxDevice::DestroyGpuProgramParameters, which deletes it.
    if (m_ParameterSet == nullptr)
        m_ParameterSet = new GpuProgramParameterSet();
    // Repeated calls give the same set; after a release the next call makes a fresh one.
    return *m_ParameterSet;
}

ShaderChannelAssignment& CreateGpuProgramOutput::CreateChannelAssignment()
{
    if (m_ChannelAssignment == nullptr)
        m_ChannelAssignment = VexilNew<ShaderChannelAssignment>(kMemGfxDevice);
    return *m_ChannelAssignment;
}

GpuProgramParameterSet* CreateGpuProgramOutput::ReleaseParameterSet()
{
    // Ownership passes to the caller, and clearing the member keeps the destructor from deleting
    // the set too. Null when no set was created.
    GpuProgramParameterSet* set = m_ParameterSet;
    m_ParameterSet = nullptr;
    return set;
}

// ---- Sources ----

GpuProgramSource ClassifyGpuProgramSource(const char* source, SInt32 renderer)
{
    // The body returned below points into source, so source must outlive the result. For example,
    // "!!GLES3abc" gives kGLSL with the body "abc" on the OpenGL ES 3.0 renderer and
    // kOtherRenderer on any other.
    if (source == nullptr || source[0] == '\0')
        return {GpuProgramSourceKind::kEmpty, nullptr};
    if (StartsWith(source, kGLSLPrefix))
        return {GpuProgramSourceKind::kOtherRenderer, nullptr};
    // "!!GLES" is a prefix of "!!GLES3": the longer one first.
    if (StartsWith(source, kGLES3Prefix)) {
        if (renderer != kGfxRendererOpenGLES30)
            return {GpuProgramSourceKind::kOtherRenderer, nullptr};
        return {GpuProgramSourceKind::kGLSL, source + std::strlen(kGLES3Prefix)};
    }
    if (StartsWith(source, kGLESPrefix)) {
        if (renderer != kGfxRendererOpenGLES20)
            return {GpuProgramSourceKind::kOtherRenderer, nullptr};
        return {GpuProgramSourceKind::kGLSL, source + std::strlen(kGLESPrefix)};
    }
    if (MatchingPrefix(source, kOtherPlatformPrefixes) != nullptr)
        return {GpuProgramSourceKind::kOtherRenderer, nullptr};
    if (MatchingPrefix(source, kMetalPrefixes) != nullptr) {
        if (renderer != kGfxRendererMetal)
            return {GpuProgramSourceKind::kOtherRenderer, nullptr};
        // Unlike the GLSL kinds, Metal keeps its prefix: the body is the whole source.
        return {GpuProgramSourceKind::kMetal, source};
    }
    // The whole string has to match here, so "!!error" followed by more text ends up as kUnknown.
    if (std::strcmp(source, kErrorVariant) == 0)
        return {GpuProgramSourceKind::kErrorVariant, nullptr};
    return {GpuProgramSourceKind::kUnknown, nullptr};
}

GpuProgram* GfxDevice::CreateGpuProgram(const char* source, CreateGpuProgramOutput& output)
{
    const GpuProgramSource classified = ClassifyGpuProgramSource(source, GetRenderer());
    switch (classified.kind) {
    case GpuProgramSourceKind::kGLSL:
        return CreateGlslGpuProgramGLES(classified.body, output);
    case GpuProgramSourceKind::kMetal:
        return CreateMetalGpuProgram(classified.body, output);
    // Silent, unlike the cases below: a source for another renderer is not reported as an error.
    case GpuProgramSourceKind::kOtherRenderer:
        return nullptr;
    case GpuProgramSourceKind::kErrorVariant:
        ConsolePrintf("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    case GpuProgramSourceKind::kEmpty:
        VEXIL_ERROR("GpuProgram creation error: empty shader string");
        return nullptr;
    case GpuProgramSourceKind::kUnknown:
        break;
    }
    // Ten characters at most are copied into eleven zeroed bytes, so the last byte still
    // terminates the text when strncpy fills the rest.
    char start[11] = {};
    std::strncpy(start, source, 10);
    VEXIL_ERROR(FormatString("Failed to create a shader variant (starts with '%s'). You probably have precompiled "
                             "shader asset from an old Vexil version.",
                             start)
                    .c_str());
    return nullptr;
}

bool IsProgramForOtherRenderer(const char* source, SInt32 renderer)
{
    // Without a renderer nothing counts as foreign. Empty, unknown and "!!error" sources also
    // answer false, as they match none of the prefixes below.
    if (renderer == kGfxRendererNone || source == nullptr)
        return false;
    if (StartsWith(source, kGLSLPrefix))
        return true;
    if (StartsWith(source, kGLES3Prefix))
        return renderer != kGfxRendererOpenGLES30;
    if (StartsWith(source, kGLESPrefix))
        return renderer != kGfxRendererOpenGLES20;
    if (MatchingPrefix(source, kMetalPrefixes) != nullptr)
        return renderer != kGfxRendererMetal;
    const char* other = MatchingPrefix(source, kOtherPlatformPrefixes);
    // These compare the matched table entry, not the source, so any source starting with an AGAL
    // prefix answers false here, although ClassifyGpuProgramSource calls it kOtherRenderer.
    return other != nullptr && std::strcmp(other, "agal_vs") != 0 && std::strcmp(other, "agal_ps") != 0;
}

bool IsProgramForOtherRenderer(const char* source)
{
    const GfxDevice* device = GetUncheckedGfxDevice();
    // Before a device is installed the renderer is kGfxRendererNone, and the answer is false.
    return IsProgramForOtherRenderer(source, device != nullptr ? device->GetRenderer() : SInt32(kGfxRendererNone));
}

// Joins the bodies of all "#ifdef name" sections and, when asked, collects the text around them.
// With the name A, "x\n#ifdef A\nfoo\n#endif\ny" returns "\nfoo\n" and leaves "x\ny" in remainder.
// The remainder is cleared before source is copied, so source must not point into it.
std::string ExtractIfdefSections(const char* name, const char* source, std::string* remainder)
{
    std::string result;
    if (remainder != nullptr)
        remainder->clear();
    if (source == nullptr)
        return result;
    const std::string text(source);
    const std::string marker = std::string("#ifdef ") + (name != nullptr ? name : "");
    size_t kept = 0;  // the start of the text the remainder has not taken yet
    size_t search = 0;
    for (;;) {
        const size_t open = text.find(marker, search);
        if (open == std::string::npos)
            break;
        const size_t bodyStart = open + marker.size();
        // The name must be followed by white space: searching for A, "#ifdef AB" is passed over,
        // and so is a marker that ends the text.
        if (bodyStart >= text.size() || !IsSectionSpace(text[bodyStart])) {
            search = open + 1;  // a longer name that starts with this one
            continue;
        }
        size_t at = bodyStart;
        size_t close = std::string::npos;
        // Finds the "#endif" that belongs to this section. "#if" also matches "#ifdef" and
        // "#ifndef", so each nested conditional raises the depth and needs an "#endif" of its own.
        // A nested section of the same name is copied as part of the body, since the outer search
        // resumes after the close.
        for (int depth = 1;;) {
            const size_t endif = text.find("#endif", at);
            if (endif == std::string::npos)
                break;
            const size_t nested = text.find("#if", at);
            if (nested != std::string::npos && nested < endif) {
                ++depth;
                at = nested + 3;
                continue;
            }
            if (--depth == 0) {
                close = endif;
                break;
            }
            at = endif + 6;
        }
        if (close == std::string::npos)
            break;  // no "#endif" for this section: it is dropped, and the search ends
        result.append(text, bodyStart, close - bodyStart);
        if (remainder != nullptr)
            remainder->append(text, kept, open - kept);
        // The "#endif" and the character after it (its line end) leave with the section.
        kept = std::min(close + 7, text.size());
        // When the text ends right at "#endif", close + 7 is one past its size; the clamp keeps
        // the final append from throwing std::out_of_range.
        search = kept;
    }
    // Takes the tail after the last extracted section. If the search ended at an unclosed section,
    // kept still lies before it, so its text goes into the remainder whole.
    if (remainder != nullptr)
        remainder->append(text, kept, std::string::npos);
    return result;
}

bool IsArrayParameterName(const char* name, SInt32 length, SInt32 arraySize, bool* endsInIndexZero)
{
    // At least four characters are required, so one must stand before the index: "a[0]" passes and
    // "[0]" alone does not. The test looks at the last three characters within length, which must
    // not exceed the name's real length.
    const bool indexZero = name != nullptr && length >= 4 && std::strncmp(name + length - 3, "[0]", 3) == 0;
    if (endsInIndexZero != nullptr)
        *endsInIndexZero = indexZero;
    // A size above 1 is enough by itself: "uv" with size 4 is an array although endsInIndexZero is
    // false, while "uv" with size 1 is not.
    return indexZero || arraySize > 1;
}
