/*
 * Maps keyword names to small indices through one lazily created table and converts keyword sets
 * to and from text. Lookups reach the table through Table(), which registers the built-ins first,
 * so these take the lowest indices whichever call comes first. AddKeyword also raises the word
 * count in the global properties, and that count limits how many 64-bit words KeywordStateMerge
 * changes. Indices and name pointers hold only until DestroyShaderKeywords.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// The position here is the keyword's index, because registration adds the names in this order to
// an empty table. A name put in the middle would shift the index of those after it.
const char* const kBuiltinKeywords[kBuiltinShaderKeywordCount] = {
    "SPOT",
    "DIRECTIONAL",
    "DIRECTIONAL_COOKIE",
    "POINT",
    "POINT_COOKIE",
    "SHADOWS_OFF",
    "SHADOWS_DEPTH",
    "SHADOWS_SCREEN",
    "SHADOWS_CUBE",
    "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES",
    "SHADOWS_NATIVE",
    "SHADOWS_SINGLE_CASCADE",
    "LIGHTMAP_OFF",
    "LIGHTMAP_ON",
    "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_COMBINED",
    "DIRLIGHTMAP_SEPARATE",
    "DYNAMICLIGHTMAP_OFF",
    "DYNAMICLIGHTMAP_ON",
    "FOG_LINEAR",
    "FOG_EXP",
    "FOG_EXP2",
    "VERTEXLIGHT_ON",
    "SOFTPARTICLES_ON",
    "VEXIL_HDR_ON",
    "LOD_FADE_PERCENTAGE",
    "LOD_FADE_CROSSFADE",
};

struct CStringLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Both members share one heap copy per name: indices finds the index by text, names finds the text
// by index.
struct KeywordTable {
    std::map<const char*, int, CStringLess> indices;  // owns the names
    const char* names[kMaxShaderKeywords] = {};
};

KeywordTable* s_Table = nullptr;

// The caller has checked that the name is absent and that fewer than kMaxShaderKeywords names
// exist; neither is tested here, and names[index] relies on the second. The next index is the
// current size, so indices stay dense.
int AddKeyword(KeywordTable& table, const char* name)
{
    const int index = int(table.indices.size());
    const size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    table.indices.emplace(copy, index);
    table.names[index] = copy;
    // Index 63 still gives one word, index 64 gives two.
    if (Tessary::GlobalProperties* properties = Tessary::GetGlobalProperties())
        properties->keywordWordCount = index / 64 + 1;
    return index;
}

KeywordTable& Table()
{
    if (s_Table == nullptr)
        RegisterBuiltinShaderKeywords();
    return *s_Table;
}

// Prefers the count in the global properties, clamped to the two words a set has. Without that
// record it rounds the table size up: 28 names give (28 + 63) / 64 = 1.
int WordCount()
{
    const Tessary::GlobalProperties* properties = Tessary::GetGlobalProperties();
    if (properties != nullptr)
        return std::clamp(properties->keywordWordCount, 0, 2);
    return (int(Table().indices.size()) + 63) / 64;
}

}  // namespace

void RegisterBuiltinShaderKeywords()
{
    if (s_Table != nullptr)
        return;
    s_Table = new KeywordTable;
    for (const char* name : kBuiltinKeywords)
        AddKeyword(*s_Table, name);
}

int GetOrCreateShaderKeyword(const char* name)
{
    KeywordTable& table = Table();
    const auto found = table.indices.find(name);
    if (found != table.indices.end())
        return found->second;
    if (table.indices.size() < size_t(kMaxShaderKeywords))
        return AddKeyword(table, name);

    // The name is not added and has no index: handing out one in use would alias a real keyword.
    std::string message = FormatString(
        "Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.\nYou will have to delete "
        "some shaders or make them use less keywords.\nKeywords used in project now:",
        kMaxShaderKeywords, name);
    // The full table no longer changes and is walked in strcmp order, so a repeated name produces
    // the identical message and is logged once.
    for (const auto& entry : table.indices) {
        message += ' ';
        message += entry.first;
    }
    LogMessageOnce(message.c_str(), kLogModeError, 0);
    return kNoShaderKeyword;
}

const char* ShaderKeywordName(int index)
{
    const KeywordTable& table = Table();
    if (index < 0 || index >= kMaxShaderKeywords || table.names[index] == nullptr)
        return "";
    return table.names[index];
}

ShaderKeywordSet ParseShaderKeywordString(const std::string& text)
{
    ShaderKeywordSet set;
    std::string token;
    size_t position = 0;
    while (position < text.size()) {
        // Without a further space, find returns npos and the minimum becomes the end of the text;
        // position then steps past it and the loop ends.
        const size_t end = std::min(text.find(' ', position), text.size());
        if (end > position) {
            token.assign(text, position, end - position);
            const int index = GetOrCreateShaderKeyword(token.c_str());
            if (index != kNoShaderKeyword)
                set.Enable(index);
        }
        position = end + 1;
    }
    return set;
}

void ShaderKeywordSetToNames(const ShaderKeywordSet& set, std::vector<std::string>& names)
{
    names.clear();
    const int words = WordCount();
    int count = 0;
    for (int word = 0; word < words; ++word)
        count += __builtin_popcountll(set.words[word]);
    // The count only sizes the allocation; the loop below tests all 128 bits whatever the word
    // count is.
    names.reserve(size_t(count));
    for (int index = 0; index < kMaxShaderKeywords; ++index) {
        if (set.IsEnabled(index))
            names.emplace_back(ShaderKeywordName(index));
    }
    std::sort(names.begin(), names.end());
}

void ShaderKeywordSetToString(const ShaderKeywordSet& set, std::string& text)
{
    std::vector<std::string> names;
    ShaderKeywordSetToNames(set, names);
    text.clear();
    // One separator between neighbouring names, so n names need n - 1; the empty case is split off
    // because size() - 1 would wrap around.
    size_t length = names.empty() ? 0 : names.size() - 1;
    for (const std::string& name : names)
        length += name.size();
    text.reserve(length);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i != 0)
            text += ' ';
        text += names[i];
    }
}

void DestroyShaderKeywords()
{
    if (s_Table == nullptr)
        return;
    // The map's keys dangle after this loop, so nothing may search it before it is deleted.
    // Pointers from ShaderKeywordName end here too.
    for (const auto& entry : s_Table->indices)
        delete[] entry.first;
    delete s_Table;
    s_Table = nullptr;
}

// Both words are saved whatever the count is, so the destructor restores the full state even if a
// keyword created meanwhile raises the count.
KeywordStateMerge::KeywordStateMerge(Tessary::GlobalProperties& properties, const ShaderKeywordSet& set)
    : m_Properties(properties), m_Saved{properties.globalKeywords[0], properties.globalKeywords[1]}
{
    const int words = std::clamp(properties.keywordWordCount, 0, 2);
    for (int word = 0; word < words; ++word)
        properties.globalKeywords[word] |= set.words[word];
}

KeywordStateMerge::~KeywordStateMerge()
{
    m_Properties.globalKeywords[0] = m_Saved[0];
    m_Properties.globalKeywords[1] = m_Saved[1];
}
