#include "Packages/SaveFiles/CofferWriter.h"

#include "Packages/SaveFiles/CofferCache.h"
#include "Packages/SaveFiles/CofferReader.h"
#include "Packages/SaveFiles/Lockmere.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/MemoryStream.h"
#include "Platform/Transil/String.h"

namespace Packages {

CofferWriter::CofferWriter(const CofferSettings& writerSettings) : settings(writerSettings)
{
    settings.CheckPassword();
    stream.Open(settings, CofferStreamMode::Write);
    writer = Transil::New<Transil::BinaryWriter>(stream.stream);
}

CofferWriter::~CofferWriter() { Dispose(); }

void CofferWriter::Dispose()
{
    if (writer != nullptr)
        writer->Dispose();
    writer = nullptr;
    stream.stream = nullptr;
}

Transil::Stream* CofferWriter::BaseStream()
{
    if (writer == nullptr)
        Transil::ThrowNullReference();
    return stream.stream;
}

void CofferWriter::WriteHeader(const std::string& tag, CofferKey collectionType, CofferType* valueType,
                               CofferType* keyType)
{
    if (valueType == nullptr)
        Transil::ThrowNullReference();
    settings.CheckPassword();
    Write(uint8_t{static_cast<uint8_t>(CofferKey::_Tag)});
    writer->Write(Transil::String::New(tag));
    lengthPosition = BaseStream()->get_Position();
    Write(int32_t{0});
    if (settings.encrypt)
        Write(static_cast<uint8_t>(settings.encryptionType == EncryptionType::Obfuscate ? CofferKey::_Obfuscate
                                                                                        : CofferKey::_Encrypt));
    if (collectionType != CofferKey::_Null)
        Write(static_cast<uint8_t>(collectionType));
    Write(uint8_t{0xFF});
    Write(valueType->hash);
    if (keyType != nullptr)
        Write(keyType->hash);
}

void CofferWriter::WriteTerminator() { Write(static_cast<uint8_t>(CofferKey::_Terminator)); }

void CofferWriter::WriteLength()
{
    Transil::Stream* base = BaseStream();
    int64_t end = base->get_Position();
    base->set_Position(lengthPosition);
    Write(static_cast<int32_t>(static_cast<uint32_t>(end - lengthPosition - 4)));
    base->set_Position(end);
    lengthPosition = 0;
}

void CofferWriter::Write(Transil::String* value)
{
    if (value == nullptr)
        Transil::ThrowNullReference();
    writer->Write(value);
}

void CofferWriter::Write(VexilEngine::Vector2 value)
{
    Write(value.x);
    Write(value.y);
}

void CofferWriter::Write(VexilEngine::Vector3 value)
{
    Write(value.x);
    Write(value.y);
    Write(value.z);
}

void CofferWriter::Write(VexilEngine::Vector4 value)
{
    Write(value.x);
    Write(value.y);
    Write(value.z);
    Write(value.w);
}

void CofferWriter::Write(VexilEngine::Quaternion value)
{
    Write(value.x);
    Write(value.y);
    Write(value.z);
    Write(value.w);
}

void CofferWriter::Write(VexilEngine::Color value)
{
    Write(value.r);
    Write(value.g);
    Write(value.b);
    Write(value.a);
}

void CofferWriter::Write(VexilEngine::Color32 value)
{
    Write(value.r);
    Write(value.g);
    Write(value.b);
    Write(value.a);
}

void CofferWriter::Write(VexilEngine::Rect value)
{
    Write(value.get_x());
    Write(value.get_y());
    Write(value.get_width());
    Write(value.get_height());
}

void CofferWriter::Write(VexilEngine::Bounds value)
{
    Write(value.get_center());
    Write(value.get_size());
}

void CofferWriter::Write(VexilEngine::Matrix4x4 value)
{
    const float* m = &value.m00;  // column by column, as the fields are declared
    for (int i = 0; i < 16; ++i)
        Write(m[i]);
}

void CofferWriter::Write(VexilEngine::BoneWeight value)
{
    Write(value.get_boneIndex0());
    Write(value.get_boneIndex1());
    Write(value.get_boneIndex2());
    Write(value.get_boneIndex3());
    Write(value.get_weight0());
    Write(value.get_weight1());
    Write(value.get_weight2());
    Write(value.get_weight3());
}

void CofferWriter::Write(VexilEngine::Texture2D* value)
{
    Transil::Ref<VexilEngine::Texture2D> texture(value);
    Write(uint8_t{6});  // five parts follow; a reader stops after the fifth
    Transil::Array<uint8_t>* png = texture->EncodeToPNG();
    if (png == nullptr)
        Transil::ThrowInvalidOperation("Coffer Error: The texture has no PNG encoding.");
    Write(png->Length());
    WriteRaw(png);
    Write(texture->get_filterMode());
    Write(texture->get_anisoLevel());
    Write(texture->get_wrapMode());
    Write(texture->get_mipMapBias());
}

void CofferWriter::Write(VexilEngine::Mesh* value)
{
    Transil::Ref<VexilEngine::Mesh> mesh(value);
    for (uint8_t flag : settings.MeshSettingsToByteArray())
        Write(flag);
    WriteArrayPayload(mesh->get_vertices());
    WriteArrayPayload(mesh->get_triangles());
    if (settings.saveSubmeshes) {
        int32_t count = mesh->get_subMeshCount();
        Write(count);
        for (int32_t i = 0; i < count; ++i)
            WriteArrayPayload(mesh->GetTriangles(i));
    }
    if (settings.saveSkinning) {
        WriteArrayPayload(mesh->get_bindposes());
        WriteArrayPayload(mesh->get_boneWeights());
    }
    if (settings.saveNormals)
        WriteArrayPayload(mesh->get_normals());
    if (settings.saveUV)
        WriteArrayPayload(mesh->get_uv());
    if (settings.saveUV2)
        WriteArrayPayload(mesh->get_uv2());
    if (settings.saveTangents)
        WriteArrayPayload(mesh->get_tangents());
    if (settings.saveColors)
        WriteArrayPayload(mesh->get_colors32());
}

void CofferWriter::Write(VexilEngine::Transform* value)
{
    Transil::Ref<VexilEngine::Transform> transform(value);
    Write(uint8_t{4});
    Write(transform->get_position());
    Write(transform->get_rotation());
    Write(transform->get_localScale());
    Write(transform->get_gameObject()->get_tag());
}

void CofferWriter::Write(VexilEngine::BoxCollider* value)
{
    Transil::Ref<VexilEngine::BoxCollider> collider(value);
    Write(uint8_t{3});
    Write(collider->get_center());
    Write(collider->get_size());
    Write(collider->get_isTrigger());
}

void CofferWriter::Write(VexilEngine::CapsuleCollider* value)
{
    Transil::Ref<VexilEngine::CapsuleCollider> collider(value);
    Write(uint8_t{5});
    Write(collider->get_center());
    Write(collider->get_radius());
    Write(collider->get_height());
    Write(collider->get_direction());
    Write(collider->get_isTrigger());
}

void CofferWriter::Write(VexilEngine::SphereCollider* value)
{
    Transil::Ref<VexilEngine::SphereCollider> collider(value);
    Write(uint8_t{3});
    Write(collider->get_center());
    Write(collider->get_radius());
    Write(collider->get_isTrigger());
}

void CofferWriter::WriteRaw(Transil::Array<uint8_t>* bytes)
{
    if (bytes == nullptr || bytes->Length() == 0)
        return;
    writer->Write(bytes);
}

void CofferWriter::WriteElement(Transil::Object* value, CofferType* type, Transil::Class* valueClass)
{
    if (type == nullptr) {
        std::string name =
            value != nullptr ? value->m_Class->FullName() : (valueClass != nullptr ? valueClass->FullName() : "null");
        CofferLogError("Coffer does not support saving of type " + name + ".");
        return;
    }
    type->Write(value, *this);
}

void CofferWriter::Save(bool checkForOverwrite)
{
    if (checkForOverwrite && stream.MayRequireOverwrite())
        Delete();
    // The file's records move: its cached offsets no longer hold.
    CofferCache::DeleteCachedFile(settings.filenameData.filePath);
    stream.Store();
}

bool CofferWriter::Delete()
{
    CofferReader reader(settings);
    return reader.DeleteTags(tagsToDelete, *this);
}

bool CofferWriter::Rename(const std::string& oldTag, const std::string& newTag)
{
    CofferReader reader(settings);
    return reader.RenameTag(oldTag, newTag, *this);
}

CofferSettings CofferWriter::EncryptedWriterSettings() const
{
    CofferSettings inner(SaveLocation::Memory);
    inner.encrypt = false;
    inner.encryptionType = settings.encryptionType;
    return inner;
}

Transil::Array<uint8_t>* CofferWriter::GetEncryptedBytes(const std::string& password)
{
    Transil::Array<uint8_t>* bytes = static_cast<Transil::MemoryStream*>(BaseStream())->ToArray();
    if (settings.encryptionType == EncryptionType::Obfuscate)
        return Lockmere::Obfuscator::Obfuscate(bytes, password);
    return Lockmere::AESEncryptor(password, Lockmere::AESBits::BITS128).Encrypt(bytes);
}

}  // namespace Packages
