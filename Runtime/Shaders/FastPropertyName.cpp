#include "Runtime/Shaders/FastPropertyName.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

struct ByteLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Every name ever interned (built-in ones too, once asked for) maps to its ID; the sequential list holds only
// the names that are not built in, indexed by ID. The map owns the name copies.
struct Registry {
    std::map<const char*, int32_t, ByteLess> names;
    std::vector<const char*> sequential;
};

Registry* s_Registry = nullptr;
int32_t s_NextSequentialID = 0;  // survives Cleanup: IDs are never reused

const char kNonInit[] = "<noninit>";

Registry& GetRegistry()
{
    if (s_Registry == nullptr) {
        BuildBuiltinNameTables();
        s_Registry = VexilNew<Registry>(kMemShader);
    }
    return *s_Registry;
}

int32_t BuiltinID(const char* name)
{
    int32_t index = 0;
    if (FindBuiltinVector(name, index))
        return int32_t(kBuiltinParamVectorBits | uint32_t(index));
    if (FindBuiltinMatrix(name, index))
        return int32_t(kBuiltinParamMatrixBits | uint32_t(index));
    if (FindBuiltinTexture(name, index))
        return int32_t(kBuiltinParamTextureBits | uint32_t(index));
    return -1;
}

}  // namespace

FastPropertyName FastPropertyName::FromString(const char* name)
{
    if (name == nullptr)
        return FastPropertyName();
    Registry& registry = GetRegistry();
    auto found = registry.names.find(name);
    if (found != registry.names.end())
        return FastPropertyName(found->second);

    const size_t length = std::strlen(name) + 1;
    char* copy = static_cast<char*>(MallocWithLabel(length, 1, kMemShader));
    std::memcpy(copy, name, length);
    int32_t id = BuiltinID(name);
    if (id == -1) {
        id = s_NextSequentialID++;
        // Cleanup drops the list but not the counter: later names keep list index = ID.
        if (registry.sequential.size() < size_t(id))
            registry.sequential.resize(size_t(id), nullptr);
        registry.sequential.push_back(copy);
    }
    registry.names.emplace(copy, id);
    return FastPropertyName(id);
}

const char* FastPropertyName::NameOf(int32_t id)
{
    if (id == -1)
        return kNonInit;
    const uint32_t group = uint32_t(id) & kBuiltinParamGroupMask;
    const int32_t low = int32_t(uint32_t(id) & kBuiltinParamIndexMask);
    if (group == kBuiltinParamMatrixBits)
        return *GetBuiltinMatrixName(low) != '\0' ? GetBuiltinMatrixName(low) : kNonInit;
    if (group == kBuiltinParamTextureBits)
        return *GetBuiltinTextureName(low) != '\0' ? GetBuiltinTextureName(low) : kNonInit;
    if (group == kBuiltinParamVectorBits)
        return *GetBuiltinVectorName(low) != '\0' ? GetBuiltinVectorName(low) : kNonInit;
    if (s_Registry == nullptr || size_t(id) >= s_Registry->sequential.size() || s_Registry->sequential[id] == nullptr)
        return kNonInit;
    return s_Registry->sequential[id];
}

uint32_t FastPropertyName::HashName(const char* name)
{
    if (name == nullptr)
        return 0;
    return Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name))) & 0x0FFFFFFFu;
}

int32_t FastPropertyName::FromHash(uint32_t hash)
{
    if (s_Registry == nullptr)
        return -1;
    int32_t id = -1;
    for (const auto& entry : s_Registry->names)
        if (HashName(entry.first) == hash)
            id = entry.second;
    return id;
}

void FastPropertyName::Cleanup()
{
    if (s_Registry == nullptr)
        return;
    for (const auto& entry : s_Registry->names)
        FreeWithLabel(const_cast<char*>(entry.first), kMemShader);
    VexilDelete(s_Registry, kMemShader);
    s_Registry = nullptr;
    DestroyBuiltinNameTables();
}
