#pragma once
// Type handlers: one object per supported type that writes a value of it and reads one back, identified by a
// one-byte key (the older header form) and the hash of the type's full name (what a record's header holds);
// the registry that finds them by runtime type, key or hash; and the library's exception for unreadable data.
// Handlers hold no script references, so they live in plain C++ memory.
#include "Packages/SaveFiles/CofferSettings.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace VexilEngine {
struct Component;
}

namespace Packages {

class CofferReader;
class CofferWriter;

// Raised for data the library cannot read: a record that does not start where one must, a header byte
// outside the vocabulary, a length or count that runs past the data, a wrong password.
struct CofferInvalidDataException : Transil::Exception {
    TRANSIL_CLASS(CofferInvalidDataException);
    static constexpr const char* kMessage =
        "Coffer Error: The file provided does not contain data that is readable by Coffer. Please make sure that "
        "file was created by Coffer.";
};
[[noreturn]] void ThrowCofferInvalidData();
[[noreturn]] void ThrowCofferInvalidData(const std::string& message);

class CofferType {
public:
    // key 255 until the handler sets its own; the hash is that of the type's full name.
    CofferType(Transil::Class* handledType, const std::string& fullName);
    virtual ~CofferType() = default;

    // Writes the payload encoding of data through the writer's typed writes.
    virtual void Write(Transil::Object* data, CofferWriter& writer) = 0;
    // Writes a value of valueClass held unboxed at value, as Write would write it boxed, when the handler's type
    // is that value type; false (the base): the caller boxes it for Write. Collections of numbers then leave no
    // box per element for the collector.
    virtual bool WriteUnboxed(Transil::Class* valueClass, const void* value, CofferWriter& writer) { return false; }
    // A new value read from one payload; the base logs that it is not supported and gives null.
    virtual Transil::Object* Read(CofferReader& reader);
    // Reads one payload into an existing component; the base logs that it is not supported.
    virtual void Read(CofferReader& reader, VexilEngine::Component* component);

    static int32_t GetHash(const std::u16string& fullName);
    static int32_t GetHash(const std::string& fullName);

    uint8_t key = 255;
    int32_t hash;
    Transil::Class* type;
    std::string fullName;
};

class CofferTypeManager {
public:
    using Registry = std::vector<std::shared_ptr<CofferType>>;
    // Null until the library initialises; iterated in insertion order.
    static std::unique_ptr<Registry> types;
    // The handler the last lookup found (kept alive even after the registry is replaced).
    static std::shared_ptr<CofferType> cachedType;

    // Replaces the handler registered for the same type in its place, or appends.
    static void AddCofferType(std::shared_ptr<CofferType> cofferType);
    static CofferType* GetCofferType(Transil::Class* type);
    static CofferType* GetCofferTypeByKey(uint8_t key);
    static CofferType* GetCofferTypeByKey(CofferKey key) { return GetCofferTypeByKey(static_cast<uint8_t>(key)); }
    static CofferType* GetCofferTypeByHash(int32_t hash);
    // The one enumeration handler (neither registered nor cached).
    static CofferType* EnumHandler();

private:
    static void EnsureTypes();
};

struct CofferTypeUtility {
    static bool IsEnum(Transil::Class* type) { return type != nullptr && type->IsEnum(); }
};

struct CofferKeys {
    static std::vector<CofferKey> KeysFromType(CofferKey collectionType, CofferKey valueType, CofferKey keyType)
    {
        return {collectionType, valueType, keyType};
    }
    static CofferKey KeyFromCofferType(const CofferType* type)
    {
        return type != nullptr ? static_cast<CofferKey>(type->key) : CofferKey::_Null;
    }
    static std::vector<CofferKey> KeysFromCofferType(const CofferType* type)
    {
        return {CofferKey::_Null, KeyFromCofferType(type), CofferKey::_Null};
    }
    static std::vector<CofferKey> KeysFromCofferType(const CofferType* type, CofferKey collectionType)
    {
        return {collectionType, KeyFromCofferType(type), CofferKey::_Null};
    }
    static std::vector<CofferKey> KeysFromCofferType(const CofferType* keyType, const CofferType* valueType,
                                                     CofferKey collectionType)
    {
        return {collectionType, KeyFromCofferType(valueType), KeyFromCofferType(keyType)};
    }
    static std::string TypeFromKeys(CofferKey collection, CofferKey value, CofferKey key);
};

// C++ values and script objects: the class of T, boxing and unboxing.
template <class T>
Transil::Class* CofferClassOf()
{
    return Transil::ClassOf<T>();
}

template <class T>
Transil::Object* CofferBox(const T& value)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<Transil::Object*>(value);
    else
        return Transil::BoxValue(value);
}

template <class T>
T CofferUnbox(Transil::Object* value)
{
    if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_pointer_t<T>;
        if constexpr (std::is_same_v<Pointee, Transil::Object>)
            return value;
        else
            return Transil::Cast<Pointee>(value);
    } else {
        if (value == nullptr)
            return T{};
        return Transil::UnboxValue<T>(value);
    }
}

// The class of a value for a single-value write: its runtime class for objects (null raises).
template <class T>
Transil::Class* CofferRuntimeClassOf(const T& value)
{
    if constexpr (std::is_pointer_v<T>) {
        if (value == nullptr)
            Transil::ThrowNullReference();
        return value->m_Class;
    } else {
        return Transil::ClassOf<T>();
    }
}

}  // namespace Packages
