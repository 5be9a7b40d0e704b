/*
 * Builds a program's variants from parsed subprograms, picks the one that best fits a requested
 * keyword set, and remembers the pick. CreateFromVariants filters out what the renderer cannot use
 * and hands the rest to AddVariant, while GPU programs are mostly left until ChooseVariant first
 * needs them. When a GPU program proves unusable, its keyword set goes on a failed list that
 * FindBestVariant skips, so later requests fall through to another variant. The variant list and
 * the keyword list run in parallel and must change together. The cache holds plain pointers to
 * variants, so it is cleared before RemoveVariants deletes any.
 */
#include "Runtime/Tessary/Program.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

#include <cstring>

#include <algorithm>
#include <climits>

namespace Tessary {
namespace {

constexpr int32_t kRendererNone = 4;  // no usable device API: every variant is kept

bool NoUsableApi() { return !IsGfxDevice() || GetGfxDevice().GetRenderer() == kRendererNone; }

bool Unusable(const GpuProgram* program) { return program == nullptr || !program->IsSupported(); }

int WordCount()
{
    const GlobalProperties* properties = GetGlobalProperties();
    const int count = properties != nullptr ? properties->keywordWordCount : 2;
    // Clamped to 0 to 2 because the result bounds loops over the two words of a keyword set. At 0
    // every variant scores the same and the first one not failed is chosen.
    return count < 0 ? 0 : (count > 2 ? 2 : count);
}

struct PlatformName {
    int32_t renderer;
    const char* text;
};
// The texts are searched for as substrings, case included. The trailing space in "gles " keeps it
// from matching "gles3", and also means a platform text must have that space to match.
const PlatformName kPlatformNames[] = {{0, "opengl"}, {1, "d3d9"},  {2, "d3d11"}, {3, "ps3"},     {6, "xbox360"},
                                       {8, "gles "},  {12, "psp2"}, {13, "ps4"},  {14, "xboxone"}};

constexpr int32_t kRendererWithoutChannels = 15;
constexpr int kShadowsNativeKeyword = 11;

// Devices that report no uniform block limit (OpenGL ES 2.0, which keeps constant buffers in memory only, or no
// device) are held to 64 KiB, the usual limit of the OpenGL ES 3.0 devices.
constexpr int32_t kDefaultMaxConstantBufferSize = 65536;

int32_t MaxConstantBufferSize()
{
    const int32_t reported = GetGraphicsCaps().gles.maxUniformBlockSize;
    return reported > 0 ? reported : kDefaultMaxConstantBufferSize;
}

const char* ProgramShaderNameForMessages()
{
    const char* name = GetTessaryShaderHooks().currentShaderName();
    return name != nullptr ? name : CurrentShaderName().c_str();
}

// The declared size rounded up to a multiple of 16, or -1 (logged) when the source asks for a negative size or
// more than the device's limit: such a buffer is never allocated.
int32_t CheckedConstantBufferSize(const std::string& name, int32_t declared)
{
    // Adding 15 and clearing the low four bits rounds up: 20 becomes 32, and 32 stays 32. The sum
    // is done in 64 bits so that a declared size near the int32_t maximum cannot overflow before
    // the limit check.
    const int64_t rounded = (int64_t(declared) + 15) & ~int64_t(15);
    const int32_t limit = MaxConstantBufferSize();
    if (declared >= 0 && rounded <= limit)
        return int32_t(rounded);
    VEXIL_ERROR(FormatString("Shader '%s': constant buffer '%s' declares %d bytes, outside 0 to %d (the device's "
                             "limit); the buffer is left empty",
                             ProgramShaderNameForMessages(), name.c_str(), declared, limit)
                    .c_str());
    return -1;
}

}  // namespace

bool SubProgramIsForOtherPlatform(int32_t rendererType, const char* platform)
{
    if (platform == nullptr)
        return false;
    for (const PlatformName& entry : kPlatformNames) {
        if (entry.renderer == rendererType)
            return std::strstr(platform, entry.text) == nullptr;
    }
    return false;
}

SubProgram* CreateVariant(const ParserSubProgram& parsed, ReferencedPropertyNames& dependencies)
{
    ShaderKeywordSet keywords;
    for (const std::string& name : parsed.keywords) {
        const int index = GetOrCreateShaderKeyword(name.c_str());
        if (index != kNoShaderKeyword)
            keywords.Enable(index);
    }
    // The variant keeps the address of the dependency record and passes it to the device when its
    // GPU program is made, possibly much later. The record must therefore live at least until
    // then.
    SubProgram* variant = new SubProgram(keywords, parsed.source, CurrentShaderName(), &dependencies);
    // For this renderer the parsed channels and parameters are not applied; the variant can get
    // them only from what the device returns in EnsureGpuProgram.
    if (IsGfxDevice() && GetGfxDevice().GetRenderer() == kRendererWithoutChannels)
        return variant;

    ShaderChannelAssignment& channels = variant->GetChannels();
    if (channels.targetMap == 0) {
        for (const auto& binding : parsed.bindings) {
            if (binding.second >= 0 && binding.second < kVertexAttributeCount) {
                // The pair is (source, target). A negative source is stored as 0xFF and still
                // marks the target as bound, so the map does not count as empty and the position
                // default below is not added.
                channels.channels[binding.second] = binding.first < 0 ? 0xFF : uint8_t(binding.first);
                channels.targetMap |= 1u << binding.second;
            }
            if (binding.first >= 0 && binding.first < kShaderChannelCount)
                channels.sourceMap |= 1u << binding.first;
        }
        if (channels.targetMap == 0)
            channels.Bind(kShaderChannelVertex, 0);
    }

    GpuProgramParameterSet& set = variant->GetParameters();
    // Adds the parameters of one constant buffer, all values before all matrices. It is called
    // with -1 first, for parameters outside any buffer, and then once per buffer right after that
    // buffer is added.
    auto addValues = [&](int32_t constantBuffer) {
        for (const ParserProgramParameter& parameter : parsed.parameters) {
            if (parameter.constantBuffer != constantBuffer)
                continue;
            if (parameter.form == ParserProgramParameter::kValue)
                set.AddVectorParam(parameter.index, parameter.kind, parameter.count, parameter.name.c_str(),
                                   constantBuffer, &dependencies);
        }
        for (const ParserProgramParameter& parameter : parsed.parameters) {
            if (parameter.constantBuffer == constantBuffer && parameter.form == ParserProgramParameter::kMatrix)
                set.AddMatrixParam(parameter.index, parameter.kind, parameter.name.c_str(), parameter.count, 4,
                                   constantBuffer, &dependencies);
        }
    };
    addValues(-1);
    for (size_t i = 0; i < parsed.constantBuffers.size(); ++i) {
        const std::string& bufferName = parsed.constantBuffers[i].first;
        const int32_t size = CheckedConstantBufferSize(bufferName, parsed.constantBuffers[i].second);
        int32_t bindIndex = -1;
        for (const auto& binding : parsed.constantBufferBindings) {
            // The first binding with this name wins; a buffer without one keeps bind index -1.
            if (binding.first == bufferName) {
                bindIndex = binding.second;
                break;
            }
        }
        // A refused buffer keeps its place (its parameters name it by index) with no bytes.
        const SInt32 index = set.AddConstantBuffer(bufferName.c_str(), std::max(size, 0), bindIndex);
        // A declared size of 0 passes this test too; only a refused size, -1, makes no device
        // buffer.
        if (size >= 0 && IsGfxDevice())
            GetGfxDevice().CreateConstantBuffer(FastPropertyName::FromString(bufferName.c_str()).index, size);
        // Uses the index the set returned, which has to agree with the position that parsed
        // parameters refer to. That is why no buffer may be skipped in this loop.
        addValues(index);
    }
    set.MakeReady();
    for (const ParserProgramParameter& parameter : parsed.parameters) {
        if (parameter.form == ParserProgramParameter::kTexture)
            set.AddTextureParam(parameter.index, parameter.sampler, parameter.name.c_str(), parameter.dimension,
                                &dependencies);
    }
    for (const ParserProgramParameter& parameter : parsed.parameters) {
        if (parameter.form == ParserProgramParameter::kBuffer)
            set.AddBufferParam(parameter.index, parameter.name.c_str(), &dependencies);
    }
    return variant;
}

Program* Program::CreateFromVariants(const ParserProgram& parsed, int32_t slot, int32_t gpuProgramID,
                                     ReferencedPropertyNames& dependencies, Shader* owner)
{
    (void)owner;
    Program* program = VexilNew<Program>(kMemShader, parsed.subPrograms.size(), slot);
    program->SetProgramID(gpuProgramID);
    const SInt32 renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : kRendererNone;
    for (size_t i = 0; i < parsed.subPrograms.size(); ++i) {
        const ParserSubProgram& subProgram = parsed.subPrograms[i];
        // Without native shadow maps, a subprogram that lists the native shadow keyword is left
        // out. With no usable renderer the capability is not consulted and the subprogram stays.
        if (renderer != kRendererNone && !GetGraphicsCaps().hasNativeShadowMap) {
            bool needsNativeShadows = false;
            for (const std::string& keyword : subProgram.keywords)
                needsNativeShadows =
                    needsNativeShadows || GetOrCreateShaderKeyword(keyword.c_str()) == kShadowsNativeKeyword;
            if (needsNativeShadows)
                continue;
        }
        if (IsGfxDevice() && IsProgramForOtherRenderer(subProgram.source.c_str(), renderer))
            continue;
        SubProgram* variant = CreateVariant(subProgram, dependencies);
        // Done before AddVariant so that an unsupported GPU program is noticed and dropped there.
        // This goes by the parsed index: if subprogram 0 was skipped above, no GPU program is made
        // here.
        if (i == 0)
            variant->EnsureGpuProgram();
        program->AddVariant(variant);
    }
    program->UpdateShadowKeywordFlag();
    return program;
}

SubProgram::SubProgram(const ShaderKeywordSet& keywords, std::string source, std::string debugName, void* context)
    : m_Parameters(std::make_unique<GpuProgramParameterSet>()),
      m_Keywords(keywords),
      m_Source(std::move(source)),
      m_DebugName(std::move(debugName)),
      m_Context(context)
{
}

SubProgram::~SubProgram() { delete m_GpuProgram; }

void SubProgram::EnsureGpuProgram()
{
    // Repeated calls cost nothing once the program exists. Without a device the source is kept, so
    // a later call can still create it.
    if (m_GpuProgram != nullptr || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    CreateGpuProgramOutput output;
    output.context = m_Context;
    output.name = m_DebugName.c_str();
    m_GpuProgram = device.CreateGpuProgram(m_Source.c_str(), output);
    device.SetGpuProgramName(m_GpuProgram, m_DebugName.c_str());
    // The device may hand back its own parameter set, whose ownership moves here. The old set is
    // destroyed, so a reference taken from GetParameters before this call must not be used after
    // it.
    if (output.GetParameterSet() != nullptr && output.GetParameterSet() != m_Parameters.get())
        m_Parameters.reset(output.ReleaseParameterSet());
    if (output.GetChannelAssignment() != nullptr)
        m_Channels = *output.GetChannelAssignment();
    // Swapping with an empty string releases the memory. If creation gave null the source stays,
    // and another call can try again.
    if (m_GpuProgram != nullptr)
        std::string().swap(m_Source);
}

Program::Program(size_t expectedVariants, int32_t slot) : m_Slot(slot)
{
    m_Variants.reserve(expectedVariants);
    m_VariantKeywords.reserve(expectedVariants);
}

Program::~Program()
{
    for (SubProgram* variant : m_Variants)
        DestroyVariant(variant);
}

void Program::DestroyVariant(SubProgram* variant)
{
    // The device is told while the variant and its GPU program still exist; the delete comes
    // after.
    if (IsGfxDevice())
        GetGfxDevice().DestroySubProgram(variant);
    delete variant;
}

void Program::AddVariant(SubProgram* variant)
{
    // Set even when the variant is dropped below; IsUsable therefore also asks for a non-empty
    // list.
    m_Populated = true;
    const GpuProgram* gpuProgram = variant->GetGpuProgram();
    // A variant without a GPU program yet is accepted untested; ChooseVariant checks it when it is
    // first picked.
    if (gpuProgram == nullptr || gpuProgram->IsSupported() || NoUsableApi()) {
        m_Variants.push_back(variant);
        m_VariantKeywords.push_back(variant->GetKeywords());
        return;
    }
    // The keywords live inside the variant, so they are copied to the failed list before it is
    // destroyed.
    AddFailedKeywords(variant->GetKeywords());
    DestroyVariant(variant);
}

void Program::UpdateShadowKeywordFlag()
{
    // Recomputed from the keyword list as it stands, so variants have to be added before this
    // runs.
    m_UsesShadowKeywords = false;
    for (const ShaderKeywordSet& keywords : m_VariantKeywords) {
        if (keywords.IsEnabled(6) || keywords.IsEnabled(7) || keywords.IsEnabled(8))
            m_UsesShadowKeywords = true;
    }
}

bool Program::IsFailed(const ShaderKeywordSet& keywords) const
{
    // Only an identical set counts as failed; a subset or superset does not.
    for (const ShaderKeywordSet& failed : m_FailedKeywords) {
        if (failed == keywords)
            return true;
    }
    return false;
}

bool Program::CanRun() const
{
    if (!IsUsable())
        return false;
    for (const ShaderKeywordSet& keywords : m_VariantKeywords) {
        if (!IsFailed(keywords))
            return true;
    }
    return false;
}

SubProgram* Program::FindBestVariant(const ShaderKeywordSet& wanted) const
{
    const int words = WordCount();
    SubProgram* best = nullptr;
    // Starts below any real score, so a variant is found even if all of them score negative.
    int32_t bestScore = INT32_MIN;
    for (size_t i = 0; i < m_Variants.size(); ++i) {
        const ShaderKeywordSet& keywords = m_VariantKeywords[i];
        int32_t matches = 0;
        int32_t extras = 0;
        for (int word = 0; word < words; ++word) {
            matches += __builtin_popcountll(keywords.words[word] & wanted.words[word]);
            extras += __builtin_popcountll(keywords.words[word] & ~wanted.words[word]);
        }
        // With three keywords wanted, a variant having two of them scores 2, one having no
        // keywords scores 0, and one having all three plus an unwanted fourth scores 3 - 16 = -13.
        // A variant lacking keywords thus beats one with extras.
        const int32_t score = matches - 16 * extras;
        // Strictly greater, so the earlier of two equal variants is kept.
        if (score > bestScore && !IsFailed(keywords)) {
            bestScore = score;
            best = m_Variants[i];
        }
    }
    return best;
}

// A cache miss (the hit is answered inline).
SubProgram* Program::ChooseVariant(const ShaderKeywordSet& wanted, ShaderKeywordSet& used, int32_t& status)
{
    // The fallback answer for a caller that gets no variant; replaced below once one is found.
    used = wanted;
    if (m_Variants.empty() && m_ProgramID == -1)
        return nullptr;
    SubProgram* variant = FindBestVariant(wanted);
    if (variant != nullptr) {
        used = variant->GetKeywords();
        variant->EnsureGpuProgram();
        if (Unusable(variant->GetGpuProgram()) && !NoUsableApi()) {
            // The variant's own set is what makes FindBestVariant pass over it next time. The
            // failing variant is still returned, so callers must look at status as well as the
            // pointer.
            AddFailedKeywords(wanted);
            AddFailedKeywords(variant->GetKeywords());
            m_Populated = true;
            status = kStatusFailed;
        }
    }
    // Relies on VariantForKeywords having reset status. A null result is cached too, so a request
    // that nothing fits is not searched again.
    if (status != kStatusFailed)
        m_Cache.Insert(wanted, variant);
    return variant;
}

void Program::AddFailedKeywords(const ShaderKeywordSet& keywords)
{
    if (!IsFailed(keywords))
        m_FailedKeywords.push_back(keywords);
}

void Program::ResetCache() { m_Cache.Clear(); }

void VariantCache::Clear()
{
    m_Buckets.assign(32, Entry{{~uint64_t(0), 0}, nullptr});
    m_Mask = 31;
    m_Count = 0;
}

void VariantCache::Grow(size_t buckets)
{
    std::vector<Entry> old;
    // The old entries move out before the table is refilled. The entries are relocated, so a
    // pointer obtained from Find does not survive an insertion that grows the table.
    old.swap(m_Buckets);
    m_Buckets.assign(buckets, Entry{{~uint64_t(0), 0}, nullptr});
    m_Mask = buckets - 1;
    for (const Entry& entry : old) {
        if (IsEmpty(entry))
            continue;
        // The mask has changed, so each entry's bucket is worked out anew, with the same probe
        // steps that Find uses. Keys are already distinct, so only an empty bucket is looked for,
        // and m_Count stays as it is.
        size_t bucket = Hash(entry.words[0]) & m_Mask;
        for (size_t step = 1; !IsEmpty(m_Buckets[bucket]); ++step)
            bucket = (bucket + step) & m_Mask;
        m_Buckets[bucket] = entry;
    }
}

void VariantCache::Insert(const ShaderKeywordSet& key, SubProgram* variant)
{
    if (IsEmptyKey(key) || Find(key) != nullptr)
        return;  // the empty key cannot be stored; it is never a requested set
    size_t buckets = m_Buckets.size();
    // Keeps the table under half full, so Find always reaches an empty bucket and ends. With 32
    // buckets 15 entries fit; the sixteenth sees 15 + 1 >= 16 and doubles the table to 64.
    while (m_Count + 1 >= buckets / 2)
        buckets *= 2;
    if (buckets != m_Buckets.size())
        Grow(buckets);
    size_t bucket = Hash(key.words[0]) & m_Mask;
    // The step grows by one each time, giving offsets 1, 3, 6 and so on from the first bucket. In
    // a power-of-two table this sequence reaches every bucket.
    for (size_t step = 1; !IsEmpty(m_Buckets[bucket]); ++step)
        bucket = (bucket + step) & m_Mask;
    m_Buckets[bucket] = Entry{{key.words[0], key.words[1]}, variant};
    ++m_Count;
}

void Program::RemoveVariants(const std::vector<ShaderKeywordSet>& keywords)
{
    // Cached choices may point at variants deleted below, and a remaining variant may now be the
    // best fit for a set answered before.
    ResetCache();
    for (const ShaderKeywordSet& set : keywords) {
        for (size_t i = 0; i < m_Variants.size(); ++i) {
            if (m_VariantKeywords[i] != set)
                continue;
            DestroyVariant(m_Variants[i]);
            // Filling the gap from the end avoids shifting, but changes the order that decides
            // ties in FindBestVariant. Both lists get the same move so their indexes still agree.
            m_Variants[i] = m_Variants.back();
            m_VariantKeywords[i] = m_VariantKeywords.back();
            m_Variants.pop_back();
            m_VariantKeywords.pop_back();
            // Removes at most one variant per listed set.
            break;
        }
    }
}

}  // namespace Tessary
