#pragma once
// CofferReader reads the tag records of one stored file, preference value, resource or byte buffer: finds a
// record by name (by walking the records, or through the file cache), checks its header against what the
// caller asks for, decrypts it by the cipher its header names, and decodes the payload through the handlers.
// Every length and count is checked against the bytes that are left, so hostile data ends in
// CofferInvalidDataException rather than a long loop or a large allocation. Readers hold script objects:
// they live on the stack only.
#include "Packages/SaveFiles/CofferCache.h"
#include "Packages/SaveFiles/CofferData.h"
#include "Packages/SaveFiles/CofferSettings.h"
#include "Packages/SaveFiles/CofferStream.h"
#include "Packages/SaveFiles/CofferTypes.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/BinaryReader.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Decimal.h"
#include "Platform/Transil/HashCollections.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VexilEngine {
struct Component;
struct Texture2D;
struct Mesh;
struct Transform;
struct BoxCollider;
struct CapsuleCollider;
struct MeshCollider;
struct SphereCollider;
struct Material;
struct Sprite;
struct SkinnedMeshRenderer;
}  // namespace VexilEngine

namespace Packages {

class CofferWriter;

struct CofferHeader {
    CofferKey collectionType = CofferKey::_Null;
    int32_t keyType = 0;
    int32_t valueType = 0;
    CofferSettings settings;
};

// Whether a script exception is one that damaged data raises (end of data, bad format, bad length, a
// repeated key): the reader turns those into CofferInvalidDataException.
bool CofferIsDataError(const Transil::ScriptException& error);

class CofferReader {
public:
    explicit CofferReader(const CofferSettings& readerSettings);
    CofferReader(Transil::Array<uint8_t>* bytes, const CofferSettings& readerSettings);
    ~CofferReader();
    CofferReader(const CofferReader&) = delete;
    CofferReader& operator=(const CofferReader&) = delete;
    static void* operator new(size_t) = delete;

    // Scanning.
    int32_t Length();
    void Reset();
    bool Next();
    bool ScanToTag(const std::string& tag);
    bool ScanToTag() { return ScanToTag(settings.tag()); }
    bool TagExists(const std::string& tag);
    bool TagExists() { return TagExists(settings.tag()); }
    std::vector<std::string> GetTags();

    // Headers.
    CofferHeader ReadHeader();
    // Scans to the tag, reads its header and checks it: a failed check logs its message and raises
    // CofferInvalidDataException. The payload is then decrypted by the cipher the header names.
    void ProcessHeader(CofferKey expectedCollectionType, CofferType* expectedValue, CofferType* expectedKey,
                       const std::string& tag);

    // Whole data.
    CofferData* ReadAll();
    std::map<std::string, CofferHeader> ReadAllHeaders();
    Transil::Array<uint8_t>* ReadRaw();

    // Encryption.
    Transil::Array<uint8_t>* GetDecryptedBytes();
    CofferSettings EncryptedReaderSettings() const;

    // Values by tag.
    template <class T>
    T Read(const std::string& tag)
    {
        CofferType* type = CofferTypeManager::GetCofferType(CofferClassOf<T>());
        return Guard([&] {
            ProcessHeader(CofferKey::_Null, type, nullptr, tag);
            return WithPayloadReader([&](CofferReader& from) { return from.ReadValuePayload<T>(type); });
        });
    }
    void ReadInto(const std::string& tag, VexilEngine::Component* component);
    template <class T>
    Transil::Array<T>* ReadArray(const std::string& tag)
    {
        CofferType* type = CofferTypeManager::GetCofferType(CofferClassOf<T>());
        return Guard([&] {
            ProcessHeader(CofferKey::_NativeArray, type, nullptr, tag);
            return WithPayloadReader([&](CofferReader& from) { return from.ReadArrayPayload<T>(type); });
        });
    }
    template <class T>
    Transil::Array2D<T>* Read2DArray(const std::string& tag)
    {
        CofferType* type = CofferTypeManager::GetCofferType(CofferClassOf<T>());
        return Guard([&] {
            ProcessHeader(CofferKey::_NativeArray, type, nullptr, tag);
            return WithPayloadReader([&](CofferReader& from) { return from.Read2DArrayPayload<T>(type); });
        });
    }
    template <class K, class V>
    Transil::Dictionary<K, V>* ReadDictionary(const std::string& tag)
    {
        CofferType* keyType = CofferTypeManager::GetCofferType(CofferClassOf<K>());
        CofferType* valueType = CofferTypeManager::GetCofferType(CofferClassOf<V>());
        return Guard([&] {
            ProcessHeader(CofferKey::_Dictionary, valueType, keyType, tag);
            return WithPayloadReader(
                [&](CofferReader& from) { return from.ReadDictionaryPayload<K, V>(keyType, valueType); });
        });
    }
    template <class T>
    Transil::List<T>* ReadList(const std::string& tag)
    {
        return ReadSequence<T, Transil::List<T>>(CofferKey::_List, tag);
    }
    template <class T>
    Transil::HashSet<T>* ReadHashSet(const std::string& tag)
    {
        return ReadSequence<T, Transil::HashSet<T>>(CofferKey::_HashSet, tag);
    }
    template <class T>
    Transil::Queue<T>* ReadQueue(const std::string& tag)
    {
        return ReadSequence<T, Transil::Queue<T>>(CofferKey::_Queue, tag);
    }
    template <class T>
    Transil::Stack<T>* ReadStack(const std::string& tag)
    {
        return ReadSequence<T, Transil::Stack<T>>(CofferKey::_Stack, tag);
    }

    // Payloads at the stream's position (no header, no decryption).
    Transil::Object* ReadElement(CofferType* type, Transil::Class* valueClass);
    template <class T>
    T ReadValuePayload(CofferType* type)
    {
        return CofferUnbox<T>(ReadElement(type, CofferClassOf<T>()));
    }
    template <class T>
    Transil::Array<T>* ReadArrayPayload(CofferType* type)
    {
        int32_t count = ReadCount();
        auto* result = Transil::Array<T>::New(count);
        for (int32_t i = 0; i < count; ++i)
            (*result)[i] = ReadValuePayload<T>(type);
        return result;
    }
    template <class T>
    Transil::Array2D<T>* Read2DArrayPayload(CofferType* type)
    {
        int32_t rows = 0;
        int32_t columns = 0;
        Read2DBounds(rows, columns);
        auto* result = Transil::Array2D<T>::New(rows, columns);
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < columns; ++j)
                (*result)(i, j) = ReadValuePayload<T>(type);
        return result;
    }
    template <class K, class V>
    Transil::Dictionary<K, V>* ReadDictionaryPayload(CofferType* keyType, CofferType* valueType)
    {
        Read_byte();
        Read_byte();
        int32_t count = ReadCount();
        auto* result = Transil::Dictionary<K, V>::New();
        for (int32_t i = 0; i < count; ++i) {
            K key = ReadValuePayload<K>(keyType);
            V value = ReadValuePayload<V>(valueType);
            if constexpr (std::is_pointer_v<K>) {
                if (key == nullptr)
                    ThrowCofferInvalidData();
            }
            result->Add(key, value);
        }
        return result;
    }
    template <class T, class C>
    C* ReadSequencePayload(CofferType* type)
    {
        Read_byte();
        int32_t count = ReadCount();
        C* result = C::New();
        for (int32_t i = 0; i < count; ++i) {
            T item = ReadValuePayload<T>(type);
            if constexpr (requires { result->Enqueue(item); })
                result->Enqueue(item);
            else if constexpr (requires { result->Push(item); })
                result->Push(item);
            else
                result->Add(item);
        }
        return result;
    }

    // Typed value readers.
    bool Read_bool() { return reader->ReadBoolean(); }
    uint8_t Read_byte() { return reader->ReadByte(); }
    int8_t Read_sbyte() { return reader->ReadSByte(); }
    char16_t Read_char() { return reader->ReadChar(); }
    int16_t Read_short() { return reader->ReadInt16(); }
    uint16_t Read_ushort() { return reader->ReadUInt16(); }
    int32_t Read_int() { return reader->ReadInt32(); }
    uint32_t Read_uint() { return reader->ReadUInt32(); }
    int64_t Read_long() { return reader->ReadInt64(); }
    uint64_t Read_ulong() { return reader->ReadUInt64(); }
    float Read_float() { return reader->ReadSingle(); }
    double Read_double() { return reader->ReadDouble(); }
    Transil::Decimal Read_decimal() { return reader->ReadDecimal(); }
    Transil::String* Read_string();
    VexilEngine::Vector2 Read_Vector2();
    VexilEngine::Vector3 Read_Vector3();
    VexilEngine::Vector4 Read_Vector4();
    VexilEngine::Quaternion Read_Quaternion();
    VexilEngine::Color Read_Color();
    VexilEngine::Color32 Read_Color32();
    VexilEngine::Rect Read_Rect();
    VexilEngine::Bounds Read_Bounds();
    VexilEngine::Matrix4x4 Read_Matrix4x4();
    VexilEngine::BoneWeight Read_BoneWeight();
    VexilEngine::Texture2D* Read_Texture2D();
    VexilEngine::Mesh* Read_Mesh();
    // A shader name that no shader has raises CofferInvalidDataException.
    VexilEngine::Material* Read_Material();
    VexilEngine::Sprite* Read_Sprite();
    std::vector<uint8_t> ReadMeshSettings();
    void Read_Transform(VexilEngine::Transform* transform);
    void Read_BoxCollider(VexilEngine::BoxCollider* collider);
    void Read_CapsuleCollider(VexilEngine::CapsuleCollider* collider);
    void Read_SphereCollider(VexilEngine::SphereCollider* collider);
    // The mesh is a new one read from the record; the reserved part is read and ignored.
    void Read_MeshCollider(VexilEngine::MeshCollider* collider);
    void Read_SkinnedMeshRenderer(VexilEngine::SkinnedMeshRenderer* renderer);

    // An i32 count that the bytes left can hold (each element takes a byte at least).
    int32_t ReadCount();
    void Read2DBounds(int32_t& rows, int32_t& columns);
    int64_t Remaining();

    // The file cache and the copies that delete and rename records.
    void CacheFile();
    void WriteCurrentTag(CofferWriter& writer);
    bool DeleteTags(const std::vector<std::string>& tags, CofferWriter& writer);
    bool DeleteTag(const std::string& tag, CofferWriter& writer);
    bool WriteBytesBeforeTag(const std::string& tag, CofferWriter& writer);
    bool WriteBytesBeforeTagLowMemory(const std::string& tag, CofferWriter& writer);
    bool WriteRemainingBytes(CofferWriter& writer);
    bool WriteRemainingBytesLowMemory(CofferWriter& writer);
    bool RenameTag(const std::string& oldTag, const std::string& newTag, CofferWriter& writer);

    void Dispose();

    // Runs a read, turning the exceptions of damaged data into CofferInvalidDataException.
    template <class F>
    auto Guard(F&& read) -> decltype(read())
    {
        try {
            return read();
        } catch (const Transil::ScriptException& error) {
            if (CofferIsDataError(error))
                ThrowCofferInvalidData();
            throw;
        }
    }
    // The reader the payload stands in: this one, or one over the decrypted bytes when encryption is on.
    template <class F>
    auto WithPayloadReader(F&& read) -> decltype(read(*this))
    {
        if (!settings.encrypt)
            return read(*this);
        CofferReader inner(GetDecryptedBytes(), EncryptedReaderSettings());
        return read(inner);
    }

    CofferSettings settings;
    CofferStream stream;
    std::shared_ptr<CofferCachedFile> cachedFile;
    CofferTag currentTag;
    Transil::BinaryReader* reader = nullptr;

private:
    template <class T, class C>
    C* ReadSequence(CofferKey collection, const std::string& tag)
    {
        CofferType* type = CofferTypeManager::GetCofferType(CofferClassOf<T>());
        return Guard([&] {
            ProcessHeader(collection, type, nullptr, tag);
            return WithPayloadReader([&](CofferReader& from) { return from.ReadSequencePayload<T, C>(type); });
        });
    }
    // Untyped payload of one record for ReadAll.
    Transil::Object* ReadAnyPayload(CofferKey collection, CofferType* valueType, CofferType* keyType);
    void ProcessFailure(const std::string& message);
    void MakeReader();
};

}  // namespace Packages
