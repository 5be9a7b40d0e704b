#pragma once
// Shader keywords: the names that select program variants, each turned once into a small index of a
// process-wide table of at most 128 names, and sets of them as 128 bits. The table starts with 28 built-in
// keywords at fixed indices. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace Tessary {
struct GlobalProperties;
}

constexpr int kMaxShaderKeywords = 128;
constexpr int kBuiltinShaderKeywordCount = 28;

// Keyword index i is bit i % 64 of word i / 64.
struct ShaderKeywordSet {
    uint64_t words[2] = {0, 0};

    void Enable(int index) { words[index >> 6] |= uint64_t(1) << (index & 63); }
    void Disable(int index) { words[index >> 6] &= ~(uint64_t(1) << (index & 63)); }
    bool IsEnabled(int index) const { return (words[index >> 6] >> (index & 63)) & 1; }
    bool IsEmpty() const { return (words[0] | words[1]) == 0; }
    int Count() const { return __builtin_popcountll(words[0]) + __builtin_popcountll(words[1]); }
    bool operator==(const ShaderKeywordSet& other) const
    {
        return words[0] == other.words[0] && words[1] == other.words[1];
    }
    bool operator!=(const ShaderKeywordSet& other) const { return !(*this == other); }
};

// Creates the table with the built-ins; every call below does it on first use.
void RegisterBuiltinShaderKeywords();
// The index of the name, adding it when new. With the table full, a new name is not added: the call logs the
// overflow (once per distinct message) and answers kNoShaderKeyword, which callers never set or test.
constexpr int kNoShaderKeyword = -1;
int GetOrCreateShaderKeyword(const char* name);
// The name with that index, or "".
const char* ShaderKeywordName(int index);
// The space-separated names of the text as a set, creating keywords as needed.
ShaderKeywordSet ParseShaderKeywordString(const std::string& text);
// The names of the set's keywords sorted byte-wise, and those joined by single spaces.
void ShaderKeywordSetToNames(const ShaderKeywordSet& set, std::vector<std::string>& names);
void ShaderKeywordSetToString(const ShaderKeywordSet& set, std::string& text);
// Frees the table (graphics clean-up); the next call creates it again with the built-ins.
void DestroyShaderKeywords();

// While it lives, the record's keyword words (as many as its count says) also hold the set; the words it had
// before come back when it goes.
class KeywordStateMerge {
public:
    KeywordStateMerge(Tessary::GlobalProperties& properties, const ShaderKeywordSet& set);
    ~KeywordStateMerge();
    KeywordStateMerge(const KeywordStateMerge&) = delete;
    KeywordStateMerge& operator=(const KeywordStateMerge&) = delete;

private:
    Tessary::GlobalProperties& m_Properties;
    uint64_t m_Saved[2];
};
