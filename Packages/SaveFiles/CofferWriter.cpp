/*
 * Builds tagged binary records in a stream and merges them with records already stored. A record
 * starts with a header whose length field is a placeholder, continues with the payload and a
 * terminator, and is completed by seeking back to fill the length in. Engine objects are broken
 * down by Write overloads that call one another until only primitive values reach the binary
 * writer. The settings shared by these steps decide encryption and which mesh channels are
 * written. Saving first copies in the stored records whose tags were not written this time, then
 * drops the cached entry for the path and stores the stream.
 */
#include "Packages/SaveFiles/CofferWriter.h"

#include "Packages/SaveFiles/CofferCache.h"
#include "Packages/SaveFiles/CofferFile.h"
#include "Packages/SaveFiles/CofferReader.h"
#include "Packages/SaveFiles/Lockmere.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/MemoryStream.h"
#include "Platform/Transil/String.h"

namespace Packages {

CofferWriter::CofferWriter(const CofferSettings& writerSettings) : settings(writerSettings)
{
    // Runs before the stream is opened, so if it raises there is no open stream to clean up.
    settings.CheckPassword();
    stream.Open(settings, CofferStreamMode::Write);
    writer = Transil::New<Transil::BinaryWriter>(stream.stream);
}

CofferWriter::~CofferWriter() { Dispose(); }

void CofferWriter::Dispose()
{
    // A null writer marks the object as disposed, so an explicit Dispose followed by the
    // destructor does the work once.
    if (writer != nullptr)
        writer->Dispose();
    writer = nullptr;
    stream.stream = nullptr;
}

Transil::Stream* CofferWriter::BaseStream()
{
    // The writer, not the stream pointer, is tested: after Dispose every caller gets a null
    // reference error here.
    if (writer == nullptr)
        Transil::ThrowNullReference();
    return stream.stream;
}

void CofferWriter::WriteHeader(const std::string& tag, CofferKey collectionType, CofferType* valueType,
                               CofferType* keyType)
{
    if (valueType == nullptr)
        Transil::ThrowNullReference();
    // The settings are a public field and may have changed since construction, so they are checked
    // again for each record.
    settings.CheckPassword();
    Write(uint8_t{static_cast<uint8_t>(CofferKey::_Tag)});
    writer->Write(Transil::String::New(tag));
    // Remembers where the length field starts, for WriteLength. There is one slot per writer, so a
    // record must be finished before the next header is written on the same writer.
    lengthPosition = BaseStream()->get_Position();
    Write(int32_t{0});
    if (settings.encrypt)
        Write(static_cast<uint8_t>(settings.encryptionType == EncryptionType::Obfuscate ? CofferKey::_Obfuscate
                                                                                        : CofferKey::_Encrypt));
    // _Null stands for a single value and adds no byte to the header.
    if (collectionType != CofferKey::_Null)
        Write(static_cast<uint8_t>(collectionType));
    // Written in every case, after zero, one or two optional bytes, so it marks where the type
    // hashes begin. An encrypted list gives _Encrypt, _List, 0xFF and then the hash of the element
    // type.
    Write(uint8_t{0xFF});
    Write(valueType->hash);
    if (keyType != nullptr)
        Write(keyType->hash);
}

void CofferWriter::WriteTerminator() { Write(static_cast<uint8_t>(CofferKey::_Terminator)); }

// Comes after WriteTerminator, so the terminator is counted in the length.
void CofferWriter::WriteLength()
{
    Transil::Stream* base = BaseStream();
    int64_t end = base->get_Position();
    base->set_Position(lengthPosition);
    // Counts the bytes after the four-byte length field itself. With the field at 12 and the end
    // at 40, the stored length is 40 - 12 - 4 = 24.
    Write(static_cast<int32_t>(static_cast<uint32_t>(end - lengthPosition - 4)));
    // Without this return to the end, the next record would overwrite the one just finished.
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
    // Relies on the sixteen floats lying next to each other in memory, starting at m00.
    for (int i = 0; i < 16; ++i)
        Write(m[i]);
}

void CofferWriter::Write(VexilEngine::BoneWeight value)
{
    // All four indices come first and then all four weights, not index and weight pairs.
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
    // These flags must come from the same settings that steer the branches below, since they tell
    // a reader which channels follow.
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

// The order here is the order in which a material's textures are written. The array size is fixed
// by kMaterialTextureNameCount: a shorter list would leave null names for the material loop to
// trip over.
const char* const CofferWriter::kMaterialTextureNames[kMaterialTextureNameCount] = {
    "_BackTex",         "_BumpMap",  "_BumpSpecMap",  "_Control", "_DecalTex", "_Detail",         "_DownTex",
    "_FrontTex",        "_GlossMap", "_Illum",        "_LeftTex", "_LightMap", "_LightTextureB0", "_MainTex",
    "_ParallaxMap",     "_RightTex", "_ShadowOffset", "_Splat0",  "_Splat1",   "_Splat2",         "_Splat3",
    "_TranslucencyMap", "_UpTex",    "_Tex",          "_Cube"};

void CofferWriter::Write(VexilEngine::Material* value)
{
    Transil::Ref<VexilEngine::Material> material(value);
    VexilEngine::Shader* shader = material->get_shader();
    Write(shader != nullptr ? shader->get_name() : Transil::String::New(""));
    Write(uint8_t{2});
    bool hasColor = material->HasProperty(Transil::String::New("_Color"));
    Write(hasColor);
    if (hasColor)
        Write(material->get_color());
    // Gathered before anything is written because the count has to precede the entries.
    std::vector<std::pair<Transil::String*, VexilEngine::Texture2D*>> textures;
    for (const char* name : kMaterialTextureNames) {
        Transil::String* property = Transil::String::New(name);
        if (!material->HasProperty(property))
            continue;
        // An empty slot or a texture of another kind casts to null and is left out of the count
        // too. Three matching properties with one holding a cube map give a count of 2.
        if (auto* texture = Transil::As<VexilEngine::Texture2D>(material->GetTexture(property)))
            textures.emplace_back(property, texture);
    }
    Write(static_cast<int32_t>(textures.size()));
    for (auto& [property, texture] : textures) {
        Write(property);
        Write(texture);
        Write(material->GetTextureOffset(property));
        Write(material->GetTextureScale(property));
    }
}

void CofferWriter::Write(VexilEngine::Sprite* value)
{
    Transil::Ref<VexilEngine::Sprite> sprite(value);
    Write(sprite->get_texture());
    VexilEngine::Rect rect = sprite->get_rect();
    Write(rect);
    VexilEngine::Bounds bounds = sprite->get_bounds();
    VexilEngine::Vector3 center = bounds.get_center();
    VexilEngine::Vector3 extents = bounds.get_extents();
    // Derives the pivot from how far the bounds' centre lies from the origin. A centre at 0 gives
    // 0.5, a centre at +extents gives 0 and a centre at -extents gives 1.
    Write(VexilEngine::Vector2{0.5f - (center.x / extents.x) * 0.5f, 0.5f - (center.y / extents.y) * 0.5f});
    // Pixel width over width in units: 64 pixels across 0.64 units gives 100.
    Write(rect.get_width() / bounds.get_size().x);
    Write(sprite->get_name());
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
    // In the collider and transform records the leading byte equals the number of parts that
    // follow, so adding a part means raising it as well.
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

void CofferWriter::Write(VexilEngine::MeshCollider* value)
{
    Transil::Ref<VexilEngine::MeshCollider> collider(value);
    Write(uint8_t{4});
    // Changes the writer's own settings for the nested mesh write, so both the flag block and the
    // channels omit tangents. The destructor puts the old value back even when a write raises,
    // otherwise later meshes would lose their tangents.
    struct TangentsOff {
        explicit TangentsOff(CofferSettings& s) : settings(s), kept(s.saveTangents) { settings.saveTangents = false; }
        ~TangentsOff() { settings.saveTangents = kept; }
        CofferSettings& settings;
        bool kept;
    } tangentsOff(settings);
    Write(collider->get_sharedMesh());
    Write(collider->get_convex());
    Write(false);
    Write(collider->get_isTrigger());
}

void CofferWriter::Write(VexilEngine::SkinnedMeshRenderer* value)
{
    Transil::Ref<VexilEngine::SkinnedMeshRenderer> renderer(value);
    Write(uint8_t{5});
    Transil::Array<VexilEngine::Transform*>* bones = renderer->get_bones();
    // A missing bone array is written like an empty one, as count 0.
    int32_t count = bones != nullptr ? bones->Length() : 0;
    Write(count);
    for (int32_t i = 0; i < count; ++i)
        Write((*bones)[i]);
    Write(renderer->get_localBounds());
    Write(static_cast<int32_t>(renderer->get_quality()));
    VexilEngine::Mesh* mesh = renderer->get_sharedMesh();
    Write(mesh);
    // No count precedes the weights; their number comes from the mesh.
    for (int32_t i = 0; i < mesh->get_blendShapeCount(); ++i)
        Write(renderer->GetBlendShapeWeight(i));
}

// Writes no length: WriteRecord and the texture record put it in front themselves.
void CofferWriter::WriteRaw(Transil::Array<uint8_t>* bytes)
{
    if (bytes == nullptr || bytes->Length() == 0)
        return;
    writer->Write(bytes);
}

void CofferWriter::WriteElement(Transil::Object* value, CofferType* type, Transil::Class* valueClass)
{
    if (type == nullptr) {
        // The message prefers the value's runtime class and falls back to the declared class when
        // the value is null.
        std::string name =
            value != nullptr ? value->m_Class->FullName() : (valueClass != nullptr ? valueClass->FullName() : "null");
        CofferLogError("Coffer does not support saving of type " + name + ".");
        return;
    }
    type->Write(value, *this);
}

void CofferWriter::Save(bool checkForOverwrite)
{
    // Passing null makes KeepOtherRecords read the stored data itself. When this branch is
    // skipped, only this writer's records are stored.
    if (checkForOverwrite && stream.MayRequireOverwrite())
        KeepOtherRecords(nullptr);
    Store();
}

void CofferWriter::SaveOver(Transil::Array<uint8_t>* storedBytes)
{
    if (storedBytes != nullptr)
        KeepOtherRecords(storedBytes);
    Store();
}

void CofferWriter::Store()
{
    // The file's records move: its cached offsets no longer hold.
    CofferCache::DeleteCachedFile(settings.filenameData.filePath);
    stream.Store();
}

void CofferWriter::KeepOtherRecords(Transil::Array<uint8_t>* storedBytes)
{
    Transil::Stream* base = BaseStream();
    // Marks the end of this save's own records, the point to roll back to. If they take 120 bytes
    // and copying fails at 300, the stream is cut back to 120.
    const int64_t written = base->get_Length();
    try {
        // Inside the try: opening stored data can already find it unreadable (a preferences value that is no
        // Base64).
        if (storedBytes != nullptr) {
            CofferReader stored(storedBytes, settings);
            stored.DeleteTags(tagsToDelete, *this);
        } else {
            Delete();
        }
    } catch (const Transil::ScriptException& error) {
        Transil::Object* raised = error.Get();
        // An error that fails this test goes on to the caller, so the save ends before Store.
        if (raised == nullptr || !raised->m_Class->IsSubclassOf(Transil::ClassOf<CofferInvalidDataException>()))
            throw;
        // Stored data that does not read has no records to keep, and would refuse every later save: it goes
        // aside whole, and the records copied from it before it failed go from this save.
        base->SetLength(written);
        base->set_Position(written);
        CofferFile::SetAside(settings);
    }
}

bool CofferWriter::Delete()
{
    // WriteRecord queues the tag of each record it writes, so an old record with the same tag is
    // not copied back beside its replacement.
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
    // The inner writer must not encrypt, because WriteRecord transforms its finished bytes as a
    // whole. The encryption type is still copied, since GetEncryptedBytes runs on the inner writer
    // and picks the cipher from it.
    CofferSettings inner(SaveLocation::Memory);
    inner.encrypt = false;
    inner.encryptionType = settings.encryptionType;
    return inner;
}

Transil::Array<uint8_t>* CofferWriter::GetEncryptedBytes(const std::string& password)
{
    // The cast is unchecked, so this may only be called on a writer opened with
    // SaveLocation::Memory.
    Transil::Array<uint8_t>* bytes = static_cast<Transil::MemoryStream*>(BaseStream())->ToArray();
    if (settings.encryptionType == EncryptionType::Obfuscate)
        return Lockmere::Obfuscator::Obfuscate(bytes, password);
    return Lockmere::AESEncryptor(password, Lockmere::AESBits::BITS128).Encrypt(bytes);
}

}  // namespace Packages
