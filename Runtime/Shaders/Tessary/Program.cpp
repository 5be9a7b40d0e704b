/*
 * Keeps the compiled variants of a program and picks the one whose keywords best fit a request. A
 * request that misses the inline cache goes to ChooseVariant, which scores the variants, creates
 * the winner's GPU program on demand, and caches the choice or records its keywords as failed.
 * m_Variants and m_VariantKeywords run in parallel, so additions and removals must touch both at
 * the same index. The cache holds raw variant pointers and must be emptied before RemoveVariants
 * deletes anything.
 */
#include "Runtime/Shaders/Tessary/Program.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <climits>

namespace Tessary {
namespace {

constexpr int32_t kRendererNone = 4;  // no usable device API: every variant is kept

bool NoUsableApi() { return !IsGfxDevice() || GetGfxDevice().GetRenderer() == kRendererNone; }

bool Unusable(const GpuProgram* program) { return program == nullptr || !program->IsSupported(); }

// The cache reserves this key to mark free slots, so no request may use a set equal to it.
ShaderKeywordSet EmptyKey()
{
    ShaderKeywordSet key;
    key.words[0] = ~uint64_t(0);
    return key;
}

// Without global properties both words of a keyword set are scored; a count of 0 would give every
// variant the score 0.
int WordCount()
{
    const GlobalProperties* properties = GetGlobalProperties();
    const int count = properties != nullptr ? properties->keywordWordCount : 2;
    return count < 0 ? 0 : (count > 2 ? 2 : count);
}

}  // namespace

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
    if (m_GpuProgram != nullptr || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    CreateGpuProgramOutput output;
    output.context = m_Context;
    output.name = m_DebugName.c_str();
    m_GpuProgram = device.CreateGpuProgram(m_Source.c_str(), output);
    device.SetGpuProgramName(m_GpuProgram, m_DebugName.c_str());
    // Resetting m_Parameters to the set it already holds would delete that set and keep a dangling
    // pointer, hence the comparison.
    if (output.GetParameterSet() != nullptr && output.GetParameterSet() != m_Parameters.get())
        m_Parameters.reset(output.ReleaseParameterSet());
    if (output.GetChannelAssignment() != nullptr)
        m_Channels = *output.GetChannelAssignment();
    // Swapping with an empty temporary frees the buffer, which clear() need not do. After a failed
    // creation the source stays, so a later call can try again.
    if (m_GpuProgram != nullptr)
        std::string().swap(m_Source);
}

Program::Program(size_t expectedVariants, int32_t slot) : m_Slot(slot)
{
    m_Variants.reserve(expectedVariants);
    m_VariantKeywords.reserve(expectedVariants);
    m_Cache.SetEmptyKey(EmptyKey());
}

Program::~Program()
{
    for (SubProgram* variant : m_Variants)
        DestroyVariant(variant);
}

// The device is told while the variant and its GPU program still exist; the delete then frees
// both.
void Program::DestroyVariant(SubProgram* variant)
{
    if (IsGfxDevice())
        GetGfxDevice().DestroySubProgram(variant);
    delete variant;
}

// A variant without a GPU program is accepted as it is, since ChooseVariant creates and tests that
// program later. A rejected variant is already deleted on return, so the caller must not use the
// pointer afterwards.
void Program::AddVariant(SubProgram* variant)
{
    m_Populated = true;
    const GpuProgram* gpuProgram = variant->GetGpuProgram();
    if (gpuProgram == nullptr || gpuProgram->IsSupported() || NoUsableApi()) {
        m_Variants.push_back(variant);
        m_VariantKeywords.push_back(variant->GetKeywords());
        return;
    }
    AddFailedKeywords(variant->GetKeywords());
    DestroyVariant(variant);
}

void Program::UpdateShadowKeywordFlag()
{
    m_UsesShadowKeywords = false;
    for (const ShaderKeywordSet& keywords : m_VariantKeywords) {
        if (keywords.IsEnabled(6) || keywords.IsEnabled(7) || keywords.IsEnabled(8))
            m_UsesShadowKeywords = true;
    }
}

bool Program::IsFailed(const ShaderKeywordSet& keywords) const
{
    for (const ShaderKeywordSet& failed : m_FailedKeywords) {
        if (failed == keywords)
            return true;
    }
    return false;
}

SubProgram* Program::FindBestVariant(const ShaderKeywordSet& wanted) const
{
    const int words = WordCount();
    SubProgram* best = nullptr;
    int32_t bestScore = INT32_MIN;
    for (size_t i = 0; i < m_Variants.size(); ++i) {
        const ShaderKeywordSet& keywords = m_VariantKeywords[i];
        int32_t matches = 0;
        int32_t extras = 0;
        for (int word = 0; word < words; ++word) {
            matches += __builtin_popcountll(keywords.words[word] & wanted.words[word]);
            extras += __builtin_popcountll(keywords.words[word] & ~wanted.words[word]);
        }
        // With A and B wanted, a variant with A alone scores 1, one with no keywords 0, and one
        // with A, B and C 2 - 16 = -14. Starting from INT32_MIN lets a negative score win when
        // nothing better is left.
        const int32_t score = matches - 16 * extras;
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
    used = wanted;
    // Nothing is cached here, so variants added later are still found by the same request.
    if (m_Variants.empty() && m_ProgramID == -1)
        return nullptr;
    SubProgram* variant = FindBestVariant(wanted);
    if (variant != nullptr) {
        used = variant->GetKeywords();
        variant->EnsureGpuProgram();
        if (Unusable(variant->GetGpuProgram()) && !NoUsableApi()) {
            AddFailedKeywords(wanted);
            AddFailedKeywords(variant->GetKeywords());
            m_Populated = true;
            status = kStatusFailed;
        }
    }
    // A null choice is cached too, which spares a request that no variant can serve from being
    // scored again.
    if (status != kStatusFailed)
        m_Cache.Insert(Cache::Entry(wanted, variant));
    return variant;
}

void Program::AddFailedKeywords(const ShaderKeywordSet& keywords)
{
    if (!IsFailed(keywords))
        m_FailedKeywords.push_back(keywords);
}

void Program::ResetCache()
{
    m_Cache.Destroy();
    m_Cache.SetEmptyKey(EmptyKey());
}

void Program::RemoveVariants(const std::vector<ShaderKeywordSet>& keywords)
{
    ResetCache();
    for (const ShaderKeywordSet& set : keywords) {
        for (size_t i = 0; i < m_Variants.size(); ++i) {
            if (m_VariantKeywords[i] != set)
                continue;
            DestroyVariant(m_Variants[i]);
            // With four variants, removing index 1 moves index 3 into its place in both lists.
            // This can change which of two equal scores comes first.
            m_Variants[i] = m_Variants.back();
            m_VariantKeywords[i] = m_VariantKeywords.back();
            m_Variants.pop_back();
            m_VariantKeywords.pop_back();
            break;
        }
    }
}

}  // namespace Tessary
