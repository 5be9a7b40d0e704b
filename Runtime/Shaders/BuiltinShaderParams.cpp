#include "Runtime/Shaders/BuiltinShaderParams.h"

#include "Runtime/Foundation/MemoryLabel.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

#define VEXIL_BUILTIN_NAME(id, name) name,
const char* const kInstanceMatrixNames[] = {VEXIL_BUILTIN_INSTANCE_MATRICES(VEXIL_BUILTIN_NAME)};
const char* const kMatrixNames[] = {VEXIL_BUILTIN_MATRICES(VEXIL_BUILTIN_NAME)};
const char* const kVectorNames[] = {VEXIL_BUILTIN_VECTORS(VEXIL_BUILTIN_NAME)};
const char* const kTextureNames[] = {VEXIL_BUILTIN_TEXTURES(VEXIL_BUILTIN_NAME)};
#undef VEXIL_BUILTIN_NAME
static_assert(std::size(kInstanceMatrixNames) == kBuiltinInstanceMatrixCount &&
              std::size(kMatrixNames) == kBuiltinMatrixCount && std::size(kVectorNames) == kBuiltinVectorCount &&
              std::size(kTextureNames) == kBuiltinTextureCount);

struct NameAndIndex {
    const char* name;
    int32_t index;
};

const NameAndIndex kVectorAliases[] = {
#define VEXIL_BUILTIN_ALIAS(id, name) {name, kShaderVec##id},
    VEXIL_BUILTIN_VECTOR_ALIASES(VEXIL_BUILTIN_ALIAS)
#undef VEXIL_BUILTIN_ALIAS
};
const NameAndIndex kMatrixAliases[] = {
#define VEXIL_BUILTIN_ALIAS(id, name) {name, kShaderMat##id},
    VEXIL_BUILTIN_MATRIX_ALIASES(VEXIL_BUILTIN_ALIAS)
#undef VEXIL_BUILTIN_ALIAS
};

// No name of a group, canonical or further, stands twice: the sorted table would answer either entry for it.
constexpr bool NamesUnique(const std::string_view* names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (names[i] == names[j])
                return false;
    return true;
}
#define VEXIL_BUILTIN_VIEW(id, name) std::string_view(name),
constexpr std::string_view kInstanceMatrixViews[] = {VEXIL_BUILTIN_INSTANCE_MATRICES(VEXIL_BUILTIN_VIEW)};
constexpr std::string_view kMatrixViews[] = {VEXIL_BUILTIN_MATRICES(VEXIL_BUILTIN_VIEW)
                                                 VEXIL_BUILTIN_MATRIX_ALIASES(VEXIL_BUILTIN_VIEW)};
constexpr std::string_view kVectorViews[] = {VEXIL_BUILTIN_VECTORS(VEXIL_BUILTIN_VIEW)
                                                 VEXIL_BUILTIN_VECTOR_ALIASES(VEXIL_BUILTIN_VIEW)};
constexpr std::string_view kTextureViews[] = {VEXIL_BUILTIN_TEXTURES(VEXIL_BUILTIN_VIEW)};
#undef VEXIL_BUILTIN_VIEW
static_assert(NamesUnique(kInstanceMatrixViews, std::size(kInstanceMatrixViews)) &&
              NamesUnique(kMatrixViews, std::size(kMatrixViews)) &&
              NamesUnique(kVectorViews, std::size(kVectorViews)) &&
              NamesUnique(kTextureViews, std::size(kTextureViews)));

using NameTable = std::vector<NameAndIndex>;

struct NameTables {
    NameTable instanceMatrices;
    NameTable vectors;
    NameTable matrices;
    NameTable textures;
};

NameTables* s_Tables = nullptr;

bool NameLess(const NameAndIndex& a, const NameAndIndex& b) { return std::strcmp(a.name, b.name) < 0; }

void FillTable(NameTable& table, const char* const* names, int32_t count, const NameAndIndex* aliases,
               size_t aliasCount)
{
    table.reserve(size_t(count) + aliasCount);
    for (int32_t i = 0; i < count; ++i)
        table.push_back({names[i], i});
    for (size_t i = 0; i < aliasCount; ++i)
        table.push_back(aliases[i]);
    std::sort(table.begin(), table.end(), NameLess);
}

const NameTables& Tables()
{
    BuildBuiltinNameTables();
    return *s_Tables;
}

bool FindInTable(const NameTable& table, const char* name, int32_t& index)
{
    if (name == nullptr)
        return false;
    const NameAndIndex key{name, 0};
    auto found = std::lower_bound(table.begin(), table.end(), key, NameLess);
    if (found == table.end() || std::strcmp(found->name, name) != 0)
        return false;
    index = found->index;
    return true;
}

const char* NameIn(const char* const* names, int32_t count, int32_t index)
{
    return index >= 0 && index < count ? names[index] : "";
}

BuiltinShaderParamValues* s_Published = nullptr;

}  // namespace

void BuildBuiltinNameTables()
{
    if (s_Tables != nullptr)
        return;
    s_Tables = VexilNew<NameTables>(kMemShader);
    FillTable(s_Tables->instanceMatrices, kInstanceMatrixNames, kBuiltinInstanceMatrixCount, nullptr, 0);
    FillTable(s_Tables->vectors, kVectorNames, kBuiltinVectorCount, kVectorAliases, std::size(kVectorAliases));
    FillTable(s_Tables->matrices, kMatrixNames, kBuiltinMatrixCount, kMatrixAliases, std::size(kMatrixAliases));
    FillTable(s_Tables->textures, kTextureNames, kBuiltinTextureCount, nullptr, 0);
}

void DestroyBuiltinNameTables()
{
    VexilDelete(s_Tables, kMemShader);
    s_Tables = nullptr;
}

bool FindBuiltinInstanceMatrix(const char* name, int32_t& index)
{
    return FindInTable(Tables().instanceMatrices, name, index);
}
bool FindBuiltinVector(const char* name, int32_t& index) { return FindInTable(Tables().vectors, name, index); }
bool FindBuiltinMatrix(const char* name, int32_t& index) { return FindInTable(Tables().matrices, name, index); }
bool FindBuiltinTexture(const char* name, int32_t& index) { return FindInTable(Tables().textures, name, index); }

const char* GetBuiltinInstanceMatrixName(int32_t index)
{
    return NameIn(kInstanceMatrixNames, kBuiltinInstanceMatrixCount, index);
}
const char* GetBuiltinMatrixName(int32_t index) { return NameIn(kMatrixNames, kBuiltinMatrixCount, index); }
const char* GetBuiltinVectorName(int32_t index) { return NameIn(kVectorNames, kBuiltinVectorCount, index); }
const char* GetBuiltinTextureName(int32_t index) { return NameIn(kTextureNames, kBuiltinTextureCount, index); }

bool RegisterBuiltinInstanceMatrix(BuiltinInstanceMatrixParam (&table)[kBuiltinInstanceMatrixCount], const char* name,
                                   int32_t index, int32_t rows, int32_t columns, int32_t buffer)
{
    int32_t which = -1;
    if (!FindBuiltinInstanceMatrix(name, which))
        return false;
    table[which] = BuiltinInstanceMatrixParam{index, rows, columns, buffer};
    return true;
}

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    std::memset(m_Vectors, 0, sizeof(m_Vectors));
    std::memset(m_Matrices, 0, sizeof(m_Matrices));
    // Light positions start at (1, 0, 0, 0).
    for (int32_t i = 0; i < 8; ++i)
        m_Vectors[kShaderVecLightPosition0 + i].x = 1.0f;
}

void PublishBuiltinShaderParamValues(BuiltinShaderParamValues* values) { s_Published = values; }
BuiltinShaderParamValues* GetBuiltinShaderParamValues() { return s_Published; }
