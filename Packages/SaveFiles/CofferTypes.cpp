#include "Packages/SaveFiles/CofferTypes.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferHandlers.h"

#include "Platform/Transil/String.h"

namespace Packages {

TRANSIL_DEFINE_CLASS(CofferInvalidDataException, "Packages", "CofferInvalidDataException", "Packages",
                     Transil::Exception)
{
}

void ThrowCofferInvalidData() { Transil::Raise<CofferInvalidDataException>(CofferInvalidDataException::kMessage); }

void ThrowCofferInvalidData(const std::string& message) { Transil::Raise<CofferInvalidDataException>(message.c_str()); }

CofferType::CofferType(Transil::Class* handledType, const std::string& name)
    : hash(GetHash(name)), type(handledType), fullName(name)
{
}

Transil::Object* CofferType::Read(CofferReader&)
{
    CofferLogError("This Load method is not supported on Types of " + fullName +
                   ". Try a self-assigning Load method instead");
    return nullptr;
}

void CofferType::Read(CofferReader&, VexilEngine::Component*)
{
    CofferLogError("Self-Assigning Load is not supported on Types of " + fullName + ".");
}

int32_t CofferType::GetHash(const std::u16string& name)
{
    const size_t n = name.size();
    if (n == 0)
        return 0;
    uint32_t h = static_cast<uint32_t>(n);
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        h += name[i];
        uint32_t t = (static_cast<uint32_t>(name[i + 1]) << 11) ^ h;
        h = (h << 16) ^ t;
        h += h >> 11;
    }
    if (n % 2 != 0) {
        h += name[n - 1];
        h ^= h << 11;
        h += h >> 17;
    }
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    h += h >> 6;
    return static_cast<int32_t>(h);
}

int32_t CofferType::GetHash(const std::string& name)
{
    Transil::String* text = Transil::String::New(name);
    return GetHash(std::u16string(text->Chars(), static_cast<size_t>(text->Length())));
}

std::unique_ptr<CofferTypeManager::Registry> CofferTypeManager::types;
std::shared_ptr<CofferType> CofferTypeManager::cachedType;

void CofferTypeManager::EnsureTypes()
{
    if (types == nullptr)
        Coffer::Init();
    if (types == nullptr)
        types = std::make_unique<Registry>();
}

void CofferTypeManager::AddCofferType(std::shared_ptr<CofferType> cofferType)
{
    if (types == nullptr)
        types = std::make_unique<Registry>();
    for (auto& entry : *types) {
        if (entry->type == cofferType->type) {
            entry = std::move(cofferType);
            return;
        }
    }
    types->push_back(std::move(cofferType));
}

CofferType* CofferTypeManager::GetCofferType(Transil::Class* type)
{
    EnsureTypes();
    if (cachedType != nullptr && cachedType->type == type)
        return cachedType.get();
    cachedType = nullptr;
    for (auto& entry : *types) {
        if (entry->type == type) {
            cachedType = entry;
            return entry.get();
        }
    }
    if (CofferTypeUtility::IsEnum(type))
        return EnumHandler();
    return nullptr;
}

CofferType* CofferTypeManager::GetCofferTypeByKey(uint8_t key)
{
    EnsureTypes();
    if (cachedType != nullptr && cachedType->key == key)
        return cachedType.get();
    for (auto& entry : *types) {
        if (entry->key == key) {
            cachedType = entry;
            return entry.get();
        }
    }
    return nullptr;
}

CofferType* CofferTypeManager::GetCofferTypeByHash(int32_t hash)
{
    EnsureTypes();
    if (cachedType != nullptr && cachedType->hash == hash)
        return cachedType.get();
    for (auto& entry : *types) {
        if (entry->hash == hash) {
            cachedType = entry;
            return entry.get();
        }
    }
    return nullptr;
}

CofferType* CofferTypeManager::EnumHandler()
{
    static Coffer_Enum s_Enum;
    return &s_Enum;
}

namespace {
const char* KeyName(CofferKey key)
{
    switch (key) {
    case CofferKey::_NativeArray:
        return "_NativeArray";
    case CofferKey::_Dictionary:
        return "_Dictionary";
    case CofferKey::_List:
        return "_List";
    case CofferKey::_HashSet:
        return "_HashSet";
    case CofferKey::_Queue:
        return "_Queue";
    case CofferKey::_Stack:
        return "_Stack";
    case CofferKey::_Obfuscate:
        return "_Obfuscate";
    case CofferKey::_Size:
        return "_Size";
    case CofferKey::_Terminator:
        return "_Terminator";
    case CofferKey::_Null:
        return "_Null";
    case CofferKey::_Settings:
        return "_Settings";
    case CofferKey::_Tag:
        return "_Tag";
    case CofferKey::_Encrypt:
        return "_Encrypt";
    }
    return "";
}
}  // namespace

std::string CofferKeys::TypeFromKeys(CofferKey collection, CofferKey value, CofferKey key)
{
    std::string valueName;
    std::string keyName;
    if (CofferTypeManager::types == nullptr)
        Coffer::Init();
    if (CofferTypeManager::types != nullptr) {
        for (auto& entry : *CofferTypeManager::types) {
            if (entry->key == static_cast<uint8_t>(value))
                valueName = entry->fullName;
            if (entry->key == static_cast<uint8_t>(key))
                keyName = entry->fullName;
        }
    }
    if (collection == CofferKey::_Null)
        return valueName;
    if (!keyName.empty())
        return "Dictionary<" + keyName + "," + valueName + ">";
    if (collection == CofferKey::_NativeArray)
        return valueName + "[ ]";
    return std::string(KeyName(collection)) + "<" + valueName + ">";
}

}  // namespace Packages
