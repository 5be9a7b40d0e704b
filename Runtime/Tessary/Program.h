#pragma once
// A pass's program slot: the compiled variants of one program, one per keyword combination, and the choice of
// the variant that best fits the keywords in force. Choices are cached per requested keyword set; a variant's
// GPU program is created when it is first chosen, and a variant whose GPU program proves unusable is never
// chosen again. Main thread only. Made with VexilNew under kMemShader, dropped with Release(kMemShader).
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

// The choices a program made, by requested keyword set: open addressing over a power-of-two table (at least 32
// buckets, kept under half full), quadratic probing, entries never erased one by one. The hash reads the first
// keyword word only; the empty bucket is the set whose first word is all ones and second word zero.
class VariantCache {
public:
    struct Entry {
        uint64_t words[2];
        SubProgram* variant;
    };

    VariantCache() { Clear(); }
    static size_t Hash(uint64_t word)
    {
        const uint64_t a = word * 4097u + 0x7ED55D16u;
        return size_t(((a ^ (a >> 19)) ^ 0xC761C23Cu) * 33u + 0x165667B1u);
    }
    // The per-draw path: a hit compares the first word, which is what requested sets mostly differ in, first.
    const Entry* Find(const ShaderKeywordSet& key) const
    {
        const Entry* table = m_Buckets.data();
        size_t bucket = Hash(key.words[0]) & m_Mask;
        for (size_t step = 1;; ++step) {
            const Entry& entry = table[bucket];
            if (entry.words[0] == key.words[0] && entry.words[1] == key.words[1])
                return IsEmptyKey(key) ? nullptr : &entry;
            if (IsEmpty(entry))
                return nullptr;
            bucket = (bucket + step) & m_Mask;
        }
    }
    // A key already present keeps its answer.
    void Insert(const ShaderKeywordSet& key, SubProgram* variant);
    void Clear();
    size_t Size() const { return m_Count; }
    size_t BucketCount() const { return m_Buckets.size(); }

private:
    static bool IsEmpty(const Entry& entry) { return entry.words[0] == ~uint64_t(0) && entry.words[1] == 0; }
    static bool IsEmptyKey(const ShaderKeywordSet& key) { return key.words[0] == ~uint64_t(0) && key.words[1] == 0; }
    void Grow(size_t buckets);

    std::vector<Entry> m_Buckets;
    size_t m_Mask = 0;
    size_t m_Count = 0;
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
    // Usable, and some variant is not on the failed list: once every variant's GPU program failed, the program
    // can no longer run, though it keeps its variants.
    bool CanRun() const;
    // The variant with the best score for the wanted keywords: one point per wanted keyword it has, sixteen off
    // per keyword it has that is not wanted; ties keep the earlier, failed keyword sets never win.
    SubProgram* FindBestVariant(const ShaderKeywordSet& wanted) const;
    // The cached or best variant; used is the variant's own keyword set. Status kStatusFailed when the chosen
    // variant's GPU program just proved unusable (the choice is not cached; the next request finds another).
    SubProgram* VariantForKeywords(const ShaderKeywordSet& wanted, ShaderKeywordSet& used, int32_t& status)
    {
        // The per-draw path: one probe of the cache, inline.
        status = kStatusNormal;
        if (const VariantCache::Entry* cached = m_Cache.Find(wanted)) {
            used = cached->variant != nullptr ? cached->variant->GetKeywords() : wanted;
            return cached->variant;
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
    SubProgram* ChooseVariant(const ShaderKeywordSet& wanted, ShaderKeywordSet& used, int32_t& status);
    void DestroyVariant(SubProgram* variant);
    bool IsFailed(const ShaderKeywordSet& keywords) const;
    void ResetCache();

    std::vector<SubProgram*> m_Variants;
    std::vector<ShaderKeywordSet> m_VariantKeywords;
    VariantCache m_Cache;
    int32_t m_ProgramID = -1;
    int32_t m_Slot;
    std::vector<ShaderKeywordSet> m_FailedKeywords;
    bool m_Populated = false;
    bool m_UsesShadowKeywords = false;
};

}  // namespace Tessary
