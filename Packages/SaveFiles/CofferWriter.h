#pragma once
// CofferWriter turns values into tag records and hands them to a storage stream. One writer serves one save:
// it receives records, then Save keeps the stored records of other names behind its own and stores the
// whole. Writers hold script objects: they live on the stack only.
#include "Packages/SaveFiles/CofferSettings.h"
#include "Packages/SaveFiles/CofferStream.h"
#include "Packages/SaveFiles/CofferTypes.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/BinaryWriter.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Decimal.h"
#include "Platform/Transil/HashCollections.h"

#include <string>
#include <vector>

namespace VexilEngine {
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

class CofferWriter {
public:
    explicit CofferWriter(const CofferSettings& writerSettings);
    ~CofferWriter();
    CofferWriter(const CofferWriter&) = delete;
    CofferWriter& operator=(const CofferWriter&) = delete;
    static void* operator new(size_t) = delete;

    // Record framing.
    void WriteHeader(const std::string& tag, CofferKey collectionType, CofferType* valueType, CofferType* keyType);
    void WriteTerminator();
    void WriteLength();

    // Payload encodings.
    void Write(bool value) { writer->Write(value); }
    void Write(uint8_t value) { writer->Write(value); }
    void Write(int8_t value) { writer->Write(value); }
    void Write(char16_t value) { writer->Write(value); }
    void Write(int16_t value) { writer->Write(value); }
    void Write(uint16_t value) { writer->Write(value); }
    void Write(int32_t value) { writer->Write(value); }
    void Write(uint32_t value) { writer->Write(value); }
    void Write(int64_t value) { writer->Write(value); }
    void Write(uint64_t value) { writer->Write(value); }
    void Write(float value) { writer->Write(value); }
    void Write(double value) { writer->Write(value); }
    void Write(Transil::Decimal value) { writer->Write(value); }
    void Write(Transil::String* value);  // null raises before any byte
    void Write(VexilEngine::Vector2 value);
    void Write(VexilEngine::Vector3 value);
    void Write(VexilEngine::Vector4 value);
    void Write(VexilEngine::Quaternion value);
    void Write(VexilEngine::Color value);
    void Write(VexilEngine::Color32 value);
    void Write(VexilEngine::Rect value);
    void Write(VexilEngine::Bounds value);
    void Write(VexilEngine::Matrix4x4 value);
    void Write(VexilEngine::BoneWeight value);
    // The texture record (its PNG and sampling parts) and the mesh record (the settings block, then the
    // channels its flags name).
    void Write(VexilEngine::Texture2D* value);
    void Write(VexilEngine::Mesh* value);
    // The material record: its shader's name, its main colour and its 2D textures under the known property names.
    void Write(VexilEngine::Material* value);
    static constexpr int kMaterialTextureNameCount = 25;
    static const char* const kMaterialTextureNames[kMaterialTextureNameCount];
    // The sprite record: texture, rectangle, normalised pivot, pixels per unit and name.
    void Write(VexilEngine::Sprite* value);
    void Write(VexilEngine::Transform* value);
    void Write(VexilEngine::BoxCollider* value);
    void Write(VexilEngine::CapsuleCollider* value);
    void Write(VexilEngine::SphereCollider* value);
    // Its shared mesh (tangents left out whatever the settings say), convex, a reserved false, isTrigger.
    void Write(VexilEngine::MeshCollider* value);
    // Bones (as transforms), local bounds, quality, the shared mesh and one weight per blend shape of that mesh.
    void Write(VexilEngine::SkinnedMeshRenderer* value);
    template <class T>
    void Write(T* value) = delete;
    // Appends the bytes unchanged; null or empty writes nothing.
    void WriteRaw(Transil::Array<uint8_t>* bytes);

    // An i32 count, then each element with the handler of T (a null array: count 0).
    template <class T>
    void WriteArrayPayload(Transil::Array<T>* items)
    {
        int32_t count = items != nullptr ? items->Length() : 0;
        Write(count);
        CofferType* type = CofferTypeManager::GetCofferType(CofferClassOf<T>());
        for (int32_t i = 0; i < count; ++i)
            WriteElementOf((*items)[i], type);
    }
    // One value with the handler (none: logged, nothing written).
    void WriteElement(Transil::Object* value, CofferType* type, Transil::Class* valueClass);
    // One element of a collection of T: a value type its handler writes unboxed goes as it stands, anything else
    // boxed through WriteElement.
    template <class T>
    void WriteElementOf(const T& value, CofferType* type)
    {
        if constexpr (!std::is_pointer_v<T>)
            if (type != nullptr && type->WriteUnboxed(CofferClassOf<T>(), &value, *this))
                return;
        WriteElement(CofferBox(value), type, CofferClassOf<T>());
    }

    // Whole records, one family per shape; the handlers come from the registry unless given.
    template <class T>
    void WriteValue(const T& value, const std::string& tag, CofferType* type = nullptr)
    {
        if (type == nullptr)
            type = CofferTypeManager::GetCofferType(CofferRuntimeClassOf(value));
        WriteRecord(tag, CofferKey::_Null, type, nullptr, [&](CofferWriter& into) {
            into.WriteElement(CofferBox(value), type, CofferRuntimeClassOf(value));
        });
    }
    template <class T>
    void WriteArray(Transil::Array<T>* value, const std::string& tag, CofferType* type = nullptr)
    {
        if (value == nullptr)
            Transil::ThrowNullReference();
        if (type == nullptr)
            type = CofferTypeManager::GetCofferType(CofferClassOf<T>());
        WriteRecord(tag, CofferKey::_NativeArray, type, nullptr, [&](CofferWriter& into) {
            into.Write(value->Length());
            for (int32_t i = 0; i < value->Length(); ++i)
                into.WriteElementOf((*value)[i], type);
        });
    }
    template <class T>
    void Write2DArray(Transil::Array2D<T>* value, const std::string& tag, CofferType* type = nullptr)
    {
        if (value == nullptr)
            Transil::ThrowNullReference();
        if (type == nullptr)
            type = CofferTypeManager::GetCofferType(CofferClassOf<T>());
        WriteRecord(tag, CofferKey::_NativeArray, type, nullptr, [&](CofferWriter& into) {
            int32_t rows = value->GetLength(0);
            int32_t columns = value->GetLength(1);
            into.Write(int32_t{2});
            into.Write(rows - 1);
            into.Write(columns - 1);
            for (int32_t i = 0; i < rows; ++i)
                for (int32_t j = 0; j < columns; ++j)
                    into.WriteElementOf((*value)(i, j), type);
        });
    }
    template <class K, class V>
    void WriteDictionary(Transil::Dictionary<K, V>* value, const std::string& tag, CofferType* keyType = nullptr,
                         CofferType* valueType = nullptr)
    {
        if (value == nullptr)
            Transil::ThrowNullReference();
        if (keyType == nullptr)
            keyType = CofferTypeManager::GetCofferType(CofferClassOf<K>());
        if (valueType == nullptr)
            valueType = CofferTypeManager::GetCofferType(CofferClassOf<V>());
        if (keyType == nullptr)
            Transil::ThrowArgument("Coffer Error: The key type of this Dictionary is not supported by Coffer.",
                                   "param");
        WriteRecord(tag, CofferKey::_Dictionary, valueType, keyType, [&](CofferWriter& into) {
            into.Write(uint8_t{0});
            into.Write(uint8_t{0});
            into.Write(value->Count());
            for (auto& entry : *value) {
                into.WriteElementOf(entry.m_Key, keyType);
                into.WriteElementOf(entry.m_Value, valueType);
            }
        });
    }
    template <class T>
    void WriteList(Transil::List<T>* value, const std::string& tag, CofferType* type = nullptr)
    {
        if (value == nullptr)
            Transil::ThrowNullReference();
        WriteSequence(CofferKey::_List, value->ToArray(), tag, type);
    }
    template <class T>
    void WriteHashSet(Transil::HashSet<T>* value, const std::string& tag, CofferType* type = nullptr)
    {
        if (value == nullptr)
            Transil::ThrowNullReference();
        auto* items = Transil::Array<T>::New(value->Count());
        int32_t i = 0;
        for (auto& entry : *value)
            (*items)[i++] = entry.m_Key;
        WriteSequence(CofferKey::_HashSet, items, tag, type);
    }
    template <class T>
    void WriteQueue(Transil::Queue<T>* value, const std::string& tag, CofferType* type = nullptr)
    {
        if (value == nullptr)
            Transil::ThrowNullReference();
        WriteSequence(CofferKey::_Queue, value->ToArray(), tag, type);  // head to tail
    }
    template <class T>
    void WriteStack(Transil::Stack<T>* value, const std::string& tag, CofferType* type = nullptr)
    {
        if (value == nullptr)
            Transil::ThrowNullReference();
        // ToArray is top first: the file holds bottom first, so pushing in file order rebuilds the stack.
        Transil::Array<T>* topFirst = value->ToArray();
        auto* bottomFirst = Transil::Array<T>::New(topFirst->Length());
        for (int32_t i = 0; i < topFirst->Length(); ++i)
            (*bottomFirst)[i] = (*topFirst)[topFirst->Length() - 1 - i];
        WriteSequence(CofferKey::_Stack, bottomFirst, tag, type);
    }

    // A record whose payload the function writes: plain, or through an in-memory writer and the cipher of the
    // settings when encryption is on.
    template <class F>
    void WriteRecord(const std::string& tag, CofferKey collection, CofferType* valueType, CofferType* keyType,
                     F&& payload)
    {
        if (valueType == nullptr)
            Transil::ThrowNullReference();
        WriteHeader(tag, collection, valueType, keyType);
        if (!settings.encrypt) {
            payload(*this);
        } else {
            CofferWriter inner(EncryptedWriterSettings());
            payload(inner);
            Transil::Array<uint8_t>* bytes = inner.GetEncryptedBytes(settings.encryptionPassword);
            Write(bytes->Length());
            WriteRaw(bytes);
        }
        WriteTerminator();
        WriteLength();
        tagsToDelete.push_back(tag);
    }

    // Storing and editing. With checkForOverwrite the stored records of other tags are kept behind the new ones;
    // stored data that does not read is kept aside (CofferFile::SetAside) and the new records are stored alone.
    void Save(bool checkForOverwrite = true);
    // Save(true) over a file whose bytes the caller has just read (null: nothing is stored there): the other
    // records are kept from those bytes, and the file is not read again.
    void SaveOver(Transil::Array<uint8_t>* storedBytes);
    // After a save: the bytes the file now holds when the save wrote them whole from memory, else null (see
    // CofferStream::FileBytesStored).
    Transil::Array<uint8_t>* FileBytesStored() { return stream.FileBytesStored(); }
    void Delete(const std::string& tag) { tagsToDelete.push_back(tag); }
    bool Delete();
    bool Rename(const std::string& oldTag, const std::string& newTag);
    bool Rename(const std::string& newTag) { return Rename(settings.tag(), newTag); }
    CofferSettings EncryptedWriterSettings() const;
    // The bytes written to this (in-memory) writer, transformed by its cipher.
    Transil::Array<uint8_t>* GetEncryptedBytes(const std::string& password);
    Transil::Stream* BaseStream();
    void Dispose();

    CofferSettings settings;
    CofferStream stream;
    std::vector<std::string> tagsToDelete;
    Transil::BinaryWriter* writer = nullptr;
    int64_t lengthPosition = 0;

private:
    // The stored records of the tags this save does not write, copied behind its own (Save): from the bytes
    // given, or read from the stored data when there are none.
    void KeepOtherRecords(Transil::Array<uint8_t>* storedBytes);
    // Save's last step, once the other records are kept.
    void Store();
    template <class T>
    void WriteSequence(CofferKey collection, Transil::Array<T>* items, const std::string& tag, CofferType* type)
    {
        if (type == nullptr)
            type = CofferTypeManager::GetCofferType(CofferClassOf<T>());
        WriteRecord(tag, collection, type, nullptr, [&](CofferWriter& into) {
            into.Write(uint8_t{0});
            into.Write(items->Length());
            for (int32_t i = 0; i < items->Length(); ++i)
                into.WriteElementOf((*items)[i], type);
        });
    }
};

}  // namespace Packages
