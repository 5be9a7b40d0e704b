#pragma once
// A pass's program slot: the compiled variants of one program, one per keyword combination, and the choice of
// the variant that best fits the keywords in force. Choices are cached per requested keyword set; a variant's
// GPU program is created when it is first chosen, and a variant whose GPU program proves unusable is never
// chosen again. Main thread only. Made with VexilNew under kMemShader, dropped with Release(kMemShader).
#include "Runtime/Foundation/DenseHashMap.h"
#include "Runtime/Foundation/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <memory>
#include <string>
#include <vector>

class GpuProgram;
class GpuProgramParameterSet;
class Shader;
struct ReferencedPropertyNames;

namespace Tessary {

struct ParserProgram;
struct ParserSubProgram;

// Whether a subprogram compiled for a platform is skipped on a renderer: renderers with a platform name keep the
// subprograms whose platform text contains it; every other renderer, and a subprogram naming none, keeps all.
bool SubProgramIsForOtherPlatform(int32_t rendererType, const char* platform);

// One compiled variant of a program.
class SubProgram {
public:
    SubProgram(const ShaderKeywordSet& keywords, std::string source, std::string debugName, void* context);
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Creates the GPU program on the device unless it exists; the source is dropped once it does.
    void EnsureGpuProgram();

    GpuProgramParameterSet& GetParameters() { return *m_Parameters; }
    ShaderChannelAssignment& GetChannels() { return m_Channels; }
    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    const ShaderKeywordSet& GetKeywords() const { return m_Keywords; }
    const std::string& GetSource() const { return m_Source; }
    const std::string& GetDebugName() const { return m_DebugName; }

private:
    std::unique_ptr<GpuProgramParameterSet> m_Parameters;
    ShaderChannelAssignment m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
    ShaderKeywordSet m_Keywords;
    std::string m_Source;
    std::string m_DebugName;
    void* m_Context;
};

// The variant of a subprogram: its keywords, channels and parameter layout (device constant buffers made).
SubProgram* CreateVariant(const ParserSubProgram& parsed, ReferencedPropertyNames& dependencies);

struct KeywordSetHash {
    size_t operator()(const ShaderKeywordSet& set) const
    {
        const uint64_t a = set.words[0] * 4097u + 0x7ED55D16u;
        return size_t(((a ^ (a >> 19)) ^ 0xC761C23Cu) * 33u + 0x165667B1u);
    }
};

class Program : public ThreadSharedObject {
public:
    enum Status : int32_t { kStatusNormal = 0, kStatusFailed = 2 };

    Program(size_t expectedVariants, int32_t slot);

    // A program (reference count 1) with a variant for every subprogram the device can use; the first one's GPU
    // program is made at once. Parameter names join the pass's dependency set.
    static Program* CreateFromVariants(const ParserProgram& parsed, int32_t slot, int32_t gpuProgramID,
                                       ReferencedPropertyNames& dependencies, Shader* owner);

    // Takes the variant; one whose existing GPU program is unsupported is deleted and its keywords marked failed
    // (unless no device API is usable).
    void AddVariant(SubProgram* variant);
    void UpdateShadowKeywordFlag();
    bool IsUsable() const { return m_Populated && !m_Variants.empty(); }
    // The variant with the best score for the wanted keywords: one point per wanted keyword it has, sixteen off
    // per keyword it has that is not wanted; ties keep the earlier, failed keyword sets never win.
    SubProgram* FindBestVariant(const ShaderKeywordSet& wanted) const;
    // The cached or best variant; used is the variant's own keyword set. Status kStatusFailed when the chosen
    // variant's GPU program just proved unusable (the choice is not cached; the next request finds another).
    SubProgram* VariantForKeywords(const ShaderKeywordSet& wanted, ShaderKeywordSet& used, int32_t& status)
    {
        // The per-draw path: one probe of the cache, inline.
        status = kStatusNormal;
        if (const Cache::Entry* cached = m_Cache.Find(wanted)) {
            used = cached->second != nullptr ? cached->second->GetKeywords() : wanted;
            return cached->second;
        }
        return ChooseVariant(wanted, used, status);
    }
    void AddFailedKeywords(const ShaderKeywordSet& keywords);
    // Clears the cache and deletes the variants with exactly these keyword sets (the last moves into each gap).
    void RemoveVariants(const std::vector<ShaderKeywordSet>& keywords);

    size_t VariantCount() const { return m_Variants.size(); }
    SubProgram* Variant(size_t index) const { return m_Variants[index]; }
    const std::vector<ShaderKeywordSet>& FailedKeywords() const { return m_FailedKeywords; }
    size_t CachedCount() const { return m_Cache.Size(); }
    int32_t GetProgramID() const { return m_ProgramID; }
    void SetProgramID(int32_t id) { m_ProgramID = id; }
    int32_t GetSlot() const { return m_Slot; }
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }

protected:
    ~Program() override;

private:
    typedef DenseHashMap<ShaderKeywordSet, SubProgram*, KeywordSetHash, kMemShader> Cache;

    SubProgram* ChooseVariant(const ShaderKeywordSet& wanted, ShaderKeywordSet& used, int32_t& status);
    void DestroyVariant(SubProgram* variant);
    bool IsFailed(const ShaderKeywordSet& keywords) const;
    void ResetCache();

    std::vector<SubProgram*> m_Variants;
    std::vector<ShaderKeywordSet> m_VariantKeywords;
    Cache m_Cache;
    int32_t m_ProgramID = -1;
    int32_t m_Slot;
    std::vector<ShaderKeywordSet> m_FailedKeywords;
    bool m_Populated = false;
    bool m_UsesShadowKeywords = false;
};

}  // namespace Tessary
