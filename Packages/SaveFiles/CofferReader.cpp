/*
 * Finds records in a stream of stored bytes, decodes them, and copies them unchanged to a writer
 * when a file is rewritten. A load goes through ScanToTag, ReadHeader and ProcessHeader, and then
 * through the typed reads, which take the payload strictly in stored order. ReadAll,
 * ReadAllHeaders and CacheFile walk the whole file with Next instead, while the delete and rename
 * methods pass raw records to a CofferWriter. These methods share the stream position and
 * currentTag: Next goes by currentTag alone, whereas the payload reads and raw copies depend on
 * where the stream stands.
 */
#include "Packages/SaveFiles/CofferReader.h"

#include "Packages/SaveFiles/CofferWriter.h"
#include "Packages/SaveFiles/Internal/CofferChunks.h"
#include "Packages/SaveFiles/Lockmere.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/Crypto.h"
#include "Platform/Transil/Stream.h"
#include "Platform/Transil/String.h"

#include <algorithm>

namespace Packages {

namespace {

// ProcessHeader picks from the texts below, and ProcessFailure puts the chosen one both in the log
// and in the exception.
constexpr const char* kNotFound =
    "Coffer Error: The data, tag, file or folder you are looking for does not exist. Please ensure that "
    "Coffer.Exists(string identifier) returns true before calling this method.";
constexpr const char* kUnsupported =
    "This type is not supported by Coffer, but you may be able to add support by "
    "going to 'Manage Types' in the 'Assets/Coffer' menu.";
constexpr const char* kIsCollection =
    "Coffer Error: The data you are trying to load is a Collection. Please use the Load method for that type of "
    "collection (for example, Coffer.LoadArray or Coffer.LoadDictionary)";
constexpr const char* kNotCollection =
    "Coffer Error: The data you are trying to load is not a Collection, but you are using a Collection method to "
    "use it. Use Coffer.Load instead.";
constexpr const char* kKeyMismatch =
    "Coffer Error: The type of key in the Dictionary you are loading does not "
    "match the key you are trying to load with.";
constexpr const char* kValueMismatch =
    "Coffer Error: The data you are trying to load does not match the Load method you are using to load it. ";

// A missing error object counts as no match, so the null test must come before its class is read.
bool IsA(Transil::Object* error, Transil::Class* base)
{
    return error != nullptr && error->m_Class->IsSubclassOf(base);
}

}  // namespace

// Separates exceptions that damaged bytes or a wrong password can raise from the rest. A cut-off
// file shows up as an I/O error, a wrong password often as a cryptographic one, and an absurd
// length as an overflow or a lack of memory. A null reference is not on the list and so does not
// pass as bad data.
bool CofferIsDataError(const Transil::ScriptException& error)
{
    Transil::Object* e = error.Get();
    return IsA(e, Transil::ClassOf<Transil::IOException>()) || IsA(e, Transil::ClassOf<Transil::FormatException>()) ||
           IsA(e, Transil::ClassOf<Transil::ArgumentException>()) ||
           IsA(e, Transil::ClassOf<Transil::OverflowException>()) ||
           IsA(e, Transil::ClassOf<Transil::CryptographicException>()) ||
           IsA(e, Transil::ClassOf<Transil::OutOfMemoryException>());
}

// The reader works on its own copy of the settings, because ProcessHeader and Read_Mesh change
// them to suit the record at hand. The cache entry is looked up by file path and may be null, in
// which case ScanToTag walks the file.
CofferReader::CofferReader(const CofferSettings& readerSettings) : settings(readerSettings)
{
    stream.Open(settings, CofferStreamMode::Read);
    MakeReader();
    cachedFile = CofferCache::GetCachedFile(settings.filenameData.filePath);
}

// Reads bytes already in memory. No cache entry is looked up, since positions noted for a file say
// nothing about a loose array.
CofferReader::CofferReader(Transil::Array<uint8_t>* bytes, const CofferSettings& readerSettings)
    : settings(readerSettings)
{
    stream.OpenBytes(bytes);
    MakeReader();
}

CofferReader::~CofferReader() { Dispose(); }

void CofferReader::MakeReader() { reader = Transil::New<Transil::BinaryReader>(stream.stream); }

// May be called more than once, as the destructor calls it again: the reader is cleared after its
// first disposal and skipped from then on.
void CofferReader::Dispose()
{
    if (reader != nullptr)
        reader->Dispose();
    reader = nullptr;
    // Clearing the pointer makes a later Length throw a null reference instead of touching a
    // disposed stream.
    stream.stream = nullptr;
}

// Positions are 64-bit but the length is handed out as 32-bit, which suits the array sizes it is
// used for.
int32_t CofferReader::Length()
{
    if (stream.stream == nullptr)
        Transil::ThrowNullReference();
    return static_cast<int32_t>(stream.stream->get_Length());
}

// The bytes between the stream position and the end. ReadCount and Read2DBounds measure stored
// counts against it, so it must be asked right after the count was read.
int64_t CofferReader::Remaining() { return stream.stream->get_Length() - stream.stream->get_Position(); }

// Both halves have to go back together: Next continues from currentTag.nextTagPosition, so moving
// the stream alone would not restart the walk.
void CofferReader::Reset()
{
    stream.stream->set_Position(0);
    currentTag = CofferTag(true);
}

// Steps to the next record and leaves the stream at its header, just behind the length. Answers
// false at the end of the data or at a zero byte, and throws on any other byte that is not the tag
// marker. Payloads are jumped over by their length, so a walk can pass records whose type has no
// handler.
bool CofferReader::Next()
{
    const int64_t length = stream.stream->get_Length();
    if (currentTag.nextTagPosition >= length)
        return false;
    // The position comes from the tag, so callers may leave the stream anywhere inside the
    // previous payload.
    stream.stream->set_Position(currentTag.nextTagPosition);
    currentTag.position = currentTag.nextTagPosition;
    int32_t marker = stream.stream->ReadByte();
    // ReadByte answers -1 at the end of the stream, so this one test covers both that and the zero
    // byte.
    if (marker <= 0)
        return false;
    if (marker != static_cast<int32_t>(CofferKey::_Tag))
        ThrowCofferInvalidData();
    std::string name = reader->ReadString()->ToUtf8();
    int32_t recordLength = reader->ReadInt32();
    // Being 64-bit, this sum with a 32-bit length cannot overflow. A length of 0 is accepted and
    // still makes progress, because the header lies behind the record's start.
    int64_t header = stream.stream->get_Position();
    // A negative length would step back (and could loop); one past the end cannot be a record.
    if (recordLength < 0 || header + recordLength > length)
        ThrowCofferInvalidData();
    // The tag is filled in after the checks, so a refused record never lends its name or its end
    // to currentTag.
    currentTag.tag = std::move(name);
    currentTag.isNull = false;
    currentTag.settingsPosition = header;
    currentTag.nextTagPosition = header + recordLength;
    return true;
}

// Finds the first record of that name and leaves the stream at its header with currentTag
// describing it. With a cache entry the cached place wins, and for a repeated name that is the
// last record.
bool CofferReader::ScanToTag(const std::string& tag)
{
    if (Length() < 1)
        return false;
    if (cachedFile != nullptr) {
        CofferTag cached = cachedFile->GetTag(tag);
        // A cached place is used if the record still ends within the stream. An unknown tag or a
        // place beyond the end is no failure: the walk below then decides.
        if (!cached.isNull && cached.nextTagPosition <= stream.stream->get_Length()) {
            currentTag = cached;
            stream.stream->set_Position(cached.settingsPosition);
            return true;
        }
    }
    Reset();
    while (Next())
        if (currentTag.tag == tag)
            return true;
    return false;
}

// The reset afterwards puts the reader back at the start, so asking does not disturb a walk that
// begins later.
bool CofferReader::TagExists(const std::string& tag)
{
    bool found = Guard([&] { return ScanToTag(tag); });
    Reset();
    return found;
}

// Lists names in file order, repeated ones included. It continues from currentTag without a reset,
// so a reader that has already advanced gives just the names behind that point.
std::vector<std::string> CofferReader::GetTags()
{
    return Guard([&] {
        std::vector<std::string> tags;
        while (Length() > 0 && Next())
            tags.push_back(currentTag.tag);
        return tags;
    });
}

// Collects what stands in front of a payload: an optional cipher byte, an optional collection byte
// and the type or types. The loop ends at the first type that completes the header, leaving the
// stream on the first payload byte. Older one-byte keys are turned into hashes here, so callers
// compare hashes whichever form was stored.
CofferHeader CofferReader::ReadHeader()
{
    CofferHeader header;
    header.settings.encrypt = false;
    // Stays _Null unless a collection byte turns up, and _Null is how a single value is reported.
    uint8_t collection = static_cast<uint8_t>(CofferKey::_Null);
    // Carries the value type of an older dictionary header from one round of the loop to the next,
    // where its key type is read.
    int32_t pendingValue = 0;
    // A key without a handler gives no hash to compare with, so the header is refused.
    auto byKey = [](uint8_t key) {
        CofferType* type = CofferTypeManager::GetCofferTypeByKey(key);
        if (type == nullptr)
            ThrowCofferInvalidData();
        return type->hash;
    };
    for (;;) {
        uint8_t b = reader->ReadByte();
        if (b == static_cast<uint8_t>(CofferKey::_Obfuscate)) {
            header.settings.encrypt = true;
            header.settings.encryptionType = EncryptionType::Obfuscate;
        } else if (b == static_cast<uint8_t>(CofferKey::_Encrypt)) {
            header.settings.encrypt = true;
            header.settings.encryptionType = EncryptionType::AES128;
        } else if (b == static_cast<uint8_t>(CofferKey::_Terminator)) {
            continue;
        } else if (b == 0xFF || b <= 0x50) {
            // FF announces a full four-byte hash; a byte up to 50 is itself the older key of a
            // type.
            int32_t hash = b == 0xFF ? reader->ReadInt32() : byKey(b);
            header.collectionType = static_cast<CofferKey>(collection);
            // Reached by older dictionaries. For 52 0B 02, the 0B was put aside as the value type
            // (Vector3) in the round before, and the 02 read now is the key type (Int32).
            if (collection == static_cast<uint8_t>(CofferKey::_Dictionary)) {
                header.keyType = hash;
                header.valueType = pendingValue;
            } else {
                header.keyType = 0;
                header.valueType = hash;
            }
            return header;
        } else if (b >= 0x51 && b <= 0x64) {
            collection = b;
            // Other collections have one type, which the next round reads; a dictionary has two
            // and goes on below.
            if (b != static_cast<uint8_t>(CofferKey::_Dictionary))
                continue;
            uint8_t c = reader->ReadByte();
            if (c == 0xFF) {
                // The value's hash is stored before the key's. Swapping these two reads would make
                // dictionaries with differing types fail ProcessHeader's tests.
                int32_t valueHash = reader->ReadInt32();
                int32_t keyHash = reader->ReadInt32();
                header.collectionType = CofferKey::_Dictionary;
                header.keyType = keyHash;
                header.valueType = valueHash;
                return header;
            }
            // What follows a dictionary byte must be a type, so a collection or cipher byte in
            // this place is refused.
            if (c > 0x50)
                ThrowCofferInvalidData();
            pendingValue = byKey(c);
        } else {
            ThrowCofferInvalidData();
        }
    }
}

// Does not return. ProcessHeader counts on that when it uses expectedValue after the null test.
void CofferReader::ProcessFailure(const std::string& message)
{
    CofferLogError(message);
    ThrowCofferInvalidData(message);
}

// Finds the tag and checks its header against the types the caller asked for, leaving the stream
// on the payload. A null expectedKey means that no key is compared. On success the reader's own
// settings take over the record's cipher and keep it after the load.
void CofferReader::ProcessHeader(CofferKey expectedCollectionType, CofferType* expectedValue, CofferType* expectedKey,
                                 const std::string& tag)
{
    if (!ScanToTag(tag))
        ProcessFailure(kNotFound);
    CofferHeader header = ReadHeader();
    // A null handler means the requested type is unknown; this has to be settled before its hash
    // is compared.
    if (expectedValue == nullptr)
        ProcessFailure(kUnsupported);
    // The message depends on which side wanted a single value: a list asked for as a plain value
    // gives kIsCollection, while other mismatches give kNotCollection.
    if (header.collectionType != expectedCollectionType)
        ProcessFailure(expectedCollectionType == CofferKey::_Null ? kIsCollection : kNotCollection);
    if (expectedKey != nullptr && header.keyType != expectedKey->hash)
        ProcessFailure(kKeyMismatch);
    if (header.valueType != expectedValue->hash)
        ProcessFailure(kValueMismatch);
    // The record says how its payload is stored: decrypt by its cipher, with this reader's password.
    settings.encrypt = header.settings.encrypt;
    // For a plain record the cipher choice is left alone, as the header then carries none.
    if (header.settings.encrypt)
        settings.encryptionType = header.settings.encryptionType;
}

// Loads a record into an existing component. The handler is chosen by the component's actual
// class, so a collider passed as a plain Component still gets the collider's encoding.
void CofferReader::ReadInto(const std::string& tag, VexilEngine::Component* component)
{
    if (component == nullptr)
        Transil::ThrowNullReference();
    CofferType* type = CofferTypeManager::GetCofferType(component->m_Class);
    Guard([&] {
        ProcessHeader(CofferKey::_Null, type, nullptr, tag);
        // The handler must read from the reader it is given, not from this one, because an
        // encrypted payload is decoded from separate decrypted bytes.
        WithPayloadReader([&](CofferReader& from) { type->Read(from, component); });
    });
}

// Without a handler it logs and answers null instead of throwing, and it consumes no bytes. The
// stream then still stands before the element, which is harmless to a walk by Next.
Transil::Object* CofferReader::ReadElement(CofferType* type, Transil::Class* valueClass)
{
    if (type == nullptr) {
        CofferLogError("Coffer does not support loading of type " +
                       (valueClass != nullptr ? valueClass->FullName() : std::string("System.Object")) +
                       ", or if you are trying to load a collection such as a Dictionary or Array, use the "
                       "collection methods (for example, LoadDictionary<>() or LoadArray<>()).");
        return nullptr;
    }
    return type->Read(*this);
}

// Reads an element or byte count and refuses one that the rest of the stream could not hold. The
// built-in encodings take at least a byte per element, so a count of 1000 with 20 bytes left is
// refused before anything of that size is allocated.
int32_t CofferReader::ReadCount()
{
    int32_t count = Read_int();
    if (count < 0 || count > Remaining())
        ThrowCofferInvalidData();
    return count;
}

// Turns the stored rank and inclusive upper bounds into sizes: bounds 1 and 2 give 2 rows and 3
// columns, which need at least 6 more bytes. A bound of -1 stands for an empty dimension.
void CofferReader::Read2DBounds(int32_t& rows, int32_t& columns)
{
    int32_t rank = Read_int();
    if (rank != 2) {
        CofferLogError("Coffer Error: The array you are loading with Coffer.Load2DArray must have 2 dimensions, not " +
                       std::to_string(rank) + " dimensions.");
        ThrowCofferInvalidData();
    }
    int32_t upper0 = Read_int();
    int32_t upper1 = Read_int();
    // INT32_MAX is refused because adding one to it below would overflow.
    if (upper0 < -1 || upper1 < -1 || upper0 == INT32_MAX || upper1 == INT32_MAX)
        ThrowCofferInvalidData();
    int64_t left = Remaining();
    rows = upper0 + 1;
    columns = upper1 + 1;
    // The product is taken in 64 bits so that two large sizes cannot wrap. If one size is 0 the
    // product says nothing about the other, which is therefore limited separately.
    if (int64_t{rows} * columns > left || (columns == 0 && rows > left) || (rows == 0 && columns > left))
        ThrowCofferInvalidData();
}

Transil::String* CofferReader::Read_string() { return reader->ReadString(); }

VexilEngine::Vector2 CofferReader::Read_Vector2()
{
    VexilEngine::Vector2 v{};
    v.x = Read_float();
    v.y = Read_float();
    return v;
}

VexilEngine::Vector3 CofferReader::Read_Vector3()
{
    VexilEngine::Vector3 v{};
    v.x = Read_float();
    v.y = Read_float();
    v.z = Read_float();
    return v;
}

VexilEngine::Vector4 CofferReader::Read_Vector4()
{
    VexilEngine::Vector4 v{};
    v.x = Read_float();
    v.y = Read_float();
    v.z = Read_float();
    v.w = Read_float();
    return v;
}

VexilEngine::Quaternion CofferReader::Read_Quaternion()
{
    VexilEngine::Quaternion q{};
    q.x = Read_float();
    q.y = Read_float();
    q.z = Read_float();
    q.w = Read_float();
    return q;
}

VexilEngine::Color CofferReader::Read_Color()
{
    VexilEngine::Color c{};
    c.r = Read_float();
    c.g = Read_float();
    c.b = Read_float();
    c.a = Read_float();
    return c;
}

// Four single bytes, unlike Read_Color's four floats; the two encodings cannot stand in for each
// other.
VexilEngine::Color32 CofferReader::Read_Color32()
{
    VexilEngine::Color32 c{};
    c.r = Read_byte();
    c.g = Read_byte();
    c.b = Read_byte();
    c.a = Read_byte();
    return c;
}

VexilEngine::Rect CofferReader::Read_Rect()
{
    // The parts go into locals first because C++ leaves the order of evaluating arguments open;
    // reads placed directly in the call could swap x and y.
    float x = Read_float();
    float y = Read_float();
    float width = Read_float();
    float height = Read_float();
    VexilEngine::Rect rect{};
    rect.Ctor(x, y, width, height);
    return rect;
}

VexilEngine::Bounds CofferReader::Read_Bounds()
{
    // Centre before size, read into locals for the same reason as in Read_Rect.
    VexilEngine::Vector3 center = Read_Vector3();
    VexilEngine::Vector3 size = Read_Vector3();
    VexilEngine::Bounds bounds{};
    bounds.Ctor(center, size);
    return bounds;
}

VexilEngine::Matrix4x4 CofferReader::Read_Matrix4x4()
{
    VexilEngine::Matrix4x4 m{};
    // Filling through one pointer needs the sixteen floats to lie next to one another, starting
    // with m00.
    float* values = &m.m00;  // column by column, as the fields are declared
    for (int i = 0; i < 16; ++i)
        values[i] = Read_float();
    return m;
}

// The four indices come first and the four weights after them, 32 bytes in all, not in index and
// weight pairs.
VexilEngine::BoneWeight CofferReader::Read_BoneWeight()
{
    VexilEngine::BoneWeight w{};
    w.set_boneIndex0(Read_int());
    w.set_boneIndex1(Read_int());
    w.set_boneIndex2(Read_int());
    w.set_boneIndex3(Read_int());
    w.set_weight0(Read_float());
    w.set_weight1(Read_float());
    w.set_weight2(Read_float());
    w.set_weight3(Read_float());
    return w;
}

// The leading byte tells how many parts were stored, and they follow in a fixed order. A value of
// 3 means picture, filter mode and anisotropy, with no bytes for wrap mode or bias. With 0 the
// one-pixel texture is returned as it was made.
VexilEngine::Texture2D* CofferReader::Read_Texture2D()
{
    auto* texture = Transil::New<VexilEngine::Texture2D>(1, 1);
    uint8_t parts = Read_byte();
    if (parts >= 1) {
        // The picture is an encoded image preceded by its size in bytes, so ReadCount bounds the
        // read.
        int32_t count = ReadCount();
        texture->LoadImage(stream.ReadBytes(count));
        texture->Apply();
    }
    if (parts >= 2)
        texture->set_filterMode(Read_int());
    if (parts >= 3)
        texture->set_anisoLevel(Read_int());
    if (parts >= 4)
        texture->set_wrapMode(Read_int());
    if (parts >= 5)
        texture->set_mipMapBias(Read_float());
    return texture;
}

// The flags are preceded by a one-byte count, so at most 255 can follow.
std::vector<uint8_t> CofferReader::ReadMeshSettings()
{
    uint8_t count = Read_byte();
    if (count > Remaining())
        ThrowCofferInvalidData();
    Transil::Array<uint8_t>* bytes = stream.ReadBytes(count);
    return std::vector<uint8_t>(bytes->Data(), bytes->Data() + bytes->Length());
}

VexilEngine::Mesh* CofferReader::Read_Mesh()
{
    // The flags come first because they decide which arrays follow. They overwrite this reader's
    // mesh settings: the record, not the caller, says what was stored.
    settings.MeshSettingsFromByteArray(ReadMeshSettings());
    auto* mesh = Transil::New<VexilEngine::Mesh>();
    auto handler = [](Transil::Class* type) { return CofferTypeManager::GetCofferType(type); };
    // Vertices must be set before the triangles, whose numbers index into them.
    mesh->set_vertices(ReadArrayPayload<VexilEngine::Vector3>(handler(Transil::ClassOf<VexilEngine::Vector3>())));
    mesh->set_triangles(ReadArrayPayload<int32_t>(handler(Transil::ClassOf<int32_t>())));
    if (settings.saveSubmeshes) {
        // The count is bounded like any other before the mesh is asked to make room for that many
        // submeshes.
        mesh->set_subMeshCount(ReadCount());
        for (int32_t i = 0; i < mesh->get_subMeshCount(); ++i)
            mesh->SetTriangles(ReadArrayPayload<int32_t>(handler(Transil::ClassOf<int32_t>())), i);
    }
    if (settings.saveSkinning) {
        mesh->set_bindposes(
            ReadArrayPayload<VexilEngine::Matrix4x4>(handler(Transil::ClassOf<VexilEngine::Matrix4x4>())));
        mesh->set_boneWeights(
            ReadArrayPayload<VexilEngine::BoneWeight>(handler(Transil::ClassOf<VexilEngine::BoneWeight>())));
    }
    if (settings.saveNormals)
        mesh->set_normals(ReadArrayPayload<VexilEngine::Vector3>(handler(Transil::ClassOf<VexilEngine::Vector3>())));
    else
        mesh->RecalculateNormals();
    if (settings.saveUV)
        mesh->set_uv(ReadArrayPayload<VexilEngine::Vector2>(handler(Transil::ClassOf<VexilEngine::Vector2>())));
    if (settings.saveUV2)
        mesh->set_uv2(ReadArrayPayload<VexilEngine::Vector2>(handler(Transil::ClassOf<VexilEngine::Vector2>())));
    if (settings.saveTangents)
        mesh->set_tangents(ReadArrayPayload<VexilEngine::Vector4>(handler(Transil::ClassOf<VexilEngine::Vector4>())));
    if (settings.saveColors)
        mesh->set_colors32(ReadArrayPayload<VexilEngine::Color32>(handler(Transil::ClassOf<VexilEngine::Color32>())));
    return mesh;
}

VexilEngine::Material* CofferReader::Read_Material()
{
    Transil::String* shaderName = Read_string();
    VexilEngine::Shader* shader = VexilEngine::Shader::Find(shaderName);
    // A material needs its shader: a name that this build has no shader of is data it cannot read.
    if (shader == nullptr)
        ThrowCofferInvalidData("Coffer Error: The material's shader '" + shaderName->ToUtf8() +
                               "' could not be found.");
    auto* material = static_cast<VexilEngine::Material*>(Transil::NewObject(VexilEngine::Material::StaticClass()));
    // The object is created without a constructor call, so this call with the shader found above
    // has to come before any property is set.
    material->CtorShader(shader);
    uint8_t parts = Read_byte();
    // Part 1 begins with a flag telling whether a colour follows. The order of the test matters:
    // with 0 parts there is no flag byte to read.
    if (parts >= 1 && Read_bool())
        material->set_color(Read_Color());
    if (parts >= 2) {
        int32_t count = ReadCount();
        for (int32_t i = 0; i < count; ++i) {
            // Name, picture, offset and scale are read in stored order before the material is
            // touched, so an entry that breaks off is not applied in part.
            Transil::String* property = Read_string();
            VexilEngine::Texture2D* texture = Read_Texture2D();
            VexilEngine::Vector2 offset = Read_Vector2();
            VexilEngine::Vector2 scale = Read_Vector2();
            material->SetTexture(property, texture);
            material->SetTextureOffset(property, offset);
            material->SetTextureScale(property, scale);
        }
    }
    return material;
}

VexilEngine::Sprite* CofferReader::Read_Sprite()
{
    VexilEngine::Texture2D* texture = Read_Texture2D();
    VexilEngine::Rect rect = Read_Rect();
    VexilEngine::Vector2 pivot = Read_Vector2();
    float pixelsPerUnit = Read_float();
    // The rectangle and pivot apply to the texture decoded just before, so the texture has to be
    // complete at this point.
    VexilEngine::Sprite* sprite = VexilEngine::Sprite::Create(texture, rect, pivot, pixelsPerUnit);
    Transil::String* name = Read_string();
    // A rectangle outside the decoded picture makes no sprite.
    if (sprite == nullptr)
        ThrowCofferInvalidData();
    sprite->set_name(name);
    return sprite;
}

void CofferReader::Read_SkinnedMeshRenderer(VexilEngine::SkinnedMeshRenderer* value)
{
    Transil::Ref<VexilEngine::SkinnedMeshRenderer> renderer(value);
    // A leading 0 means nothing was stored, and the renderer keeps what it has.
    if (Read_byte() == 0)
        return;
    // Bones are decoded with the Transform handler, whose read without a target makes a new game
    // object.
    renderer->set_bones(ReadArrayPayload<VexilEngine::Transform*>(
        CofferTypeManager::GetCofferType(Transil::ClassOf<VexilEngine::Transform>())));
    renderer->set_localBounds(Read_Bounds());
    renderer->set_quality(static_cast<VexilEngine::SkinQuality>(Read_int()));
    VexilEngine::Mesh* mesh = Read_Mesh();
    renderer->set_sharedMesh(mesh);
    // No weight count is read. The number comes from the mesh just decoded, so the mesh has to be
    // read before the weights.
    for (int32_t i = 0; i < mesh->get_blendShapeCount(); ++i)
        renderer->SetBlendShapeWeight(i, Read_float());
}

// Applies as many parts as the leading byte says and leaves the others as they are. Position and
// rotation are set before the scale, and the fourth part is the tag of the owning game object, not
// of the transform.
void CofferReader::Read_Transform(VexilEngine::Transform* value)
{
    Transil::Ref<VexilEngine::Transform> transform(value);
    uint8_t parts = Read_byte();
    if (parts >= 1)
        transform->set_position(Read_Vector3());
    if (parts >= 2)
        transform->set_rotation(Read_Quaternion());
    if (parts >= 3)
        transform->set_localScale(Read_Vector3());
    if (parts >= 4)
        transform->get_gameObject()->set_tag(Read_string());
}

// With a leading byte of 2, centre and size are applied and the trigger flag keeps its present
// value. The other colliders count their parts in the same way.
void CofferReader::Read_BoxCollider(VexilEngine::BoxCollider* value)
{
    Transil::Ref<VexilEngine::BoxCollider> collider(value);
    uint8_t parts = Read_byte();
    if (parts >= 1)
        collider->set_center(Read_Vector3());
    if (parts >= 2)
        collider->set_size(Read_Vector3());
    if (parts >= 3)
        collider->set_isTrigger(Read_bool());
}

void CofferReader::Read_CapsuleCollider(VexilEngine::CapsuleCollider* value)
{
    Transil::Ref<VexilEngine::CapsuleCollider> collider(value);
    uint8_t parts = Read_byte();
    if (parts >= 1)
        collider->set_center(Read_Vector3());
    if (parts >= 2)
        collider->set_radius(Read_float());
    if (parts >= 3)
        collider->set_height(Read_float());
    // The direction is stored as a 32-bit number between height and trigger flag; reading it at
    // another width would shift the flag.
    if (parts >= 4)
        collider->set_direction(Read_int());
    if (parts >= 5)
        collider->set_isTrigger(Read_bool());
}

void CofferReader::Read_SphereCollider(VexilEngine::SphereCollider* value)
{
    Transil::Ref<VexilEngine::SphereCollider> collider(value);
    uint8_t parts = Read_byte();
    if (parts >= 1)
        collider->set_center(Read_Vector3());
    if (parts >= 2)
        collider->set_radius(Read_float());
    if (parts >= 3)
        collider->set_isTrigger(Read_bool());
}

void CofferReader::Read_MeshCollider(VexilEngine::MeshCollider* value)
{
    Transil::Ref<VexilEngine::MeshCollider> collider(value);
    uint8_t parts = Read_byte();
    if (parts >= 1) {
        // The old mesh is taken off before the new one is decoded, so a mesh that fails to read
        // leaves the collider without one.
        collider->set_sharedMesh(nullptr);
        collider->set_sharedMesh(Read_Mesh());
    }
    if (parts >= 2)
        collider->set_convex(Read_bool());
    // The third part is a flag that is not applied. It must still be read, or the trigger flag
    // behind it would be taken from the wrong byte.
    if (parts >= 3)
        Read_bool();
    if (parts >= 4)
        collider->set_isTrigger(Read_bool());
}

// Reads a byte count and that many encrypted bytes, then undoes the cipher named in settings.
// ProcessHeader or ReadAll must have copied the record's cipher there first; the password is the
// reader's own.
Transil::Array<uint8_t>* CofferReader::GetDecryptedBytes()
{
    int32_t count = ReadCount();
    Transil::Array<uint8_t>* bytes = stream.ReadBytes(count);
    if (settings.encryptionType == EncryptionType::Obfuscate)
        return Lockmere::Obfuscator::Obfuscate(bytes, settings.encryptionPassword);
    return Lockmere::AESEncryptor(settings.encryptionPassword, Lockmere::AESBits::BITS128).Decrypt(bytes);
}

// Settings for reading bytes that are already decrypted. Encryption is switched off explicitly
// because new settings start from the global defaults, which may have it on.
CofferSettings CofferReader::EncryptedReaderSettings() const
{
    CofferSettings inner(SaveLocation::Memory);
    inner.encrypt = false;
    return inner;
}

// Decodes a payload whose types are known just from its header, so elements are held as plain
// objects. keyType matters for dictionaries alone and may be null otherwise. An unlisted
// collection gives null and reads nothing.
Transil::Object* CofferReader::ReadAnyPayload(CofferKey collection, CofferType* valueType, CofferType* keyType)
{
    using Transil::Object;
    switch (collection) {
    case CofferKey::_Null:
        return ReadValuePayload<Object*>(valueType);
    case CofferKey::_NativeArray:
        return ReadArrayPayload<Object*>(valueType);
    case CofferKey::_Dictionary:
        return ReadDictionaryPayload<Object*, Object*>(keyType, valueType);
    case CofferKey::_List:
        return ReadSequencePayload<Object*, Transil::List<Object*>>(valueType);
    case CofferKey::_HashSet:
        return ReadSequencePayload<Object*, Transil::HashSet<Object*>>(valueType);
    case CofferKey::_Queue:
        return ReadSequencePayload<Object*, Transil::Queue<Object*>>(valueType);
    case CofferKey::_Stack:
        return ReadSequencePayload<Object*, Transil::Stack<Object*>>(valueType);
    default:
        return nullptr;
    }
}

// Loads the whole file into one CofferData. Because Next goes by record lengths, a payload that
// was not read, or not to its end, does not upset the records behind it. For a repeated name the
// last value remains.
CofferData* CofferReader::ReadAll()
{
    CofferData* data = CofferData::New();
    if (Length() < 1)
        return data;
    Guard([&] {
        Reset();
        while (Next()) {
            CofferHeader header = ReadHeader();
            CofferType* valueType = CofferTypeManager::GetCofferTypeByHash(header.valueType);
            CofferType* keyType = header.collectionType == CofferKey::_Dictionary
                                      ? CofferTypeManager::GetCofferTypeByHash(header.keyType)
                                      : nullptr;
            const uint8_t kind = static_cast<uint8_t>(header.collectionType);
            // Records with a collection byte outside the known range are passed over and do not
            // appear in the result.
            if (kind != static_cast<uint8_t>(CofferKey::_Null) &&
                (kind < static_cast<uint8_t>(CofferKey::_NativeArray) ||
                 kind > static_cast<uint8_t>(CofferKey::_Stack)))
                continue;
            Transil::Object* value = nullptr;
            if (valueType == nullptr || (header.collectionType == CofferKey::_Dictionary && keyType == nullptr)) {
                // No handler has that hash: nothing of the payload can be read, and its elements are not counted.
                ReadElement(nullptr, nullptr);
            } else {
                // One reader passes over records with different ciphers. Its own settings are put
                // aside here and restored after each record, so that one record's cipher does not
                // carry over to the next.
                bool encrypt = settings.encrypt;
                EncryptionType cipher = settings.encryptionType;
                settings.encrypt = header.settings.encrypt;
                settings.encryptionType = header.settings.encrypt ? header.settings.encryptionType : cipher;
                value = WithPayloadReader(
                    [&](CofferReader& from) { return from.ReadAnyPayload(header.collectionType, valueType, keyType); });
                settings.encrypt = encrypt;
                settings.encryptionType = cipher;
            }
            // A record without a handler is still entered, with a null value, so its tag is
            // listed.
            data->Add(currentTag.tag, value);
        }
    });
    return data;
}

// Reads types without payloads. The map is sorted by name, not by file position, and keeps the
// last header of a repeated name.
std::map<std::string, CofferHeader> CofferReader::ReadAllHeaders()
{
    std::map<std::string, CofferHeader> headers;
    if (Length() <= 0)
        return headers;
    Guard([&] {
        Reset();
        while (Next())
            headers[currentTag.tag] = ReadHeader();
    });
    return headers;
}

// Reads Length() bytes from where the stream stands, so it gives the whole content on a reader
// that has not moved.
Transil::Array<uint8_t>* CofferReader::ReadRaw() { return stream.ReadBytes(Length()); }

void CofferReader::CacheFile()
{
    // A fresh entry is made even for an empty file, before the walk fills it. A repeated tag ends
    // up with its last position.
    cachedFile = CofferCache::AddNewCachedFile(settings.filenameData.filePath);
    if (Length() <= 0)
        return;
    Guard([&] {
        Reset();
        while (Next())
            cachedFile->AddTag(currentTag);
    });
}

// Copies the record from its marker to the start of the next one. The bytes are not decoded, so
// encrypted records and types without a handler survive a rewrite. The stream is left behind the
// record.
void CofferReader::WriteCurrentTag(CofferWriter& writer)
{
    stream.stream->set_Position(currentTag.position);
    writer.WriteRaw(stream.ReadBytes(static_cast<int32_t>(currentTag.nextTagPosition - currentTag.position)));
}

// Copies the records whose names are not listed, in their old order, and answers whether one was
// left out. Each occurrence of a listed name is dropped. Empty data writes nothing and gives
// false.
bool CofferReader::DeleteTags(const std::vector<std::string>& tags, CofferWriter& writer)
{
    if (Length() <= 0)
        return false;
    return Guard([&] {
        Reset();
        if (cachedFile != nullptr)
            for (const std::string& tag : tags)
                cachedFile->RemoveTag(tag);
        bool leftOut = false;
        while (Next()) {
            if (std::find(tags.begin(), tags.end(), currentTag.tag) != tags.end()) {
                leftOut = true;
                continue;
            }
            CofferTag copied = currentTag;
            WriteCurrentTag(writer);
            currentTag = copied;
            // Leaving out a record shifts those behind it, so copied tags lose their cached place
            // as well; ScanToTag then finds them by walking.
            if (cachedFile != nullptr)
                cachedFile->RemoveTag(copied.tag);
        }
        return leftOut;
    });
}

// The same for a single name. A save relies on this order: with a, b, c stored, writing b anew and
// copying the rest gives b, a, c.
bool CofferReader::DeleteTag(const std::string& tag, CofferWriter& writer)
{
    if (Length() <= 0)
        return false;
    return Guard([&] {
        Reset();
        if (cachedFile != nullptr)
            cachedFile->RemoveTag(tag);
        bool leftOut = false;
        while (Next()) {
            if (currentTag.tag == tag) {
                leftOut = true;
                continue;
            }
            CofferTag copied = currentTag;
            WriteCurrentTag(writer);
            currentTag = copied;
            if (cachedFile != nullptr)
                cachedFile->AddTag(copied);
        }
        return leftOut;
    });
}

// Splits a length into pieces of at most chunk bytes, the last being whatever remains. A total of
// 0 gives no pieces. A chunk of 0 or less is replaced, since the loop would otherwise never
// advance.
std::vector<int32_t> CofferChunkSizes(int64_t total, int32_t chunk)
{
    std::vector<int32_t> sizes;
    if (chunk <= 0)
        chunk = 4098;
    for (int64_t done = 0; done < total; done += chunk)
        sizes.push_back(static_cast<int32_t>(std::min<int64_t>(chunk, total - done)));
    return sizes;
}

// Copies everything in front of the tag's record and returns the stream to that record's header.
// If the tag is missing it answers false with nothing written, which lets RenameTag stop early.
bool CofferReader::WriteBytesBeforeTag(const std::string& tag, CofferWriter& writer)
{
    if (!ScanToTag(tag))
        return false;
    int64_t back = stream.stream->get_Position();
    stream.stream->set_Position(0);
    writer.WriteRaw(stream.ReadBytes(static_cast<int32_t>(currentTag.position)));
    stream.stream->set_Position(back);
    return true;
}

// Gives the writer the same bytes as WriteBytesBeforeTag, but holds one chunk at a time instead of
// the whole stretch.
bool CofferReader::WriteBytesBeforeTagLowMemory(const std::string& tag, CofferWriter& writer)
{
    if (!ScanToTag(tag))
        return false;
    int64_t back = stream.stream->get_Position();
    stream.stream->set_Position(0);
    for (int32_t size : CofferChunkSizes(currentTag.position, CofferGlobalSettings::defaultBufferSize))
        writer.WriteRaw(stream.ReadBytes(size));
    stream.stream->set_Position(back);
    return true;
}

// Copies from the stream position to the end, so the caller decides by its last read where the
// copy begins. Answers false when nothing is left.
bool CofferReader::WriteRemainingBytes(CofferWriter& writer)
{
    int32_t count = Length() - static_cast<int32_t>(stream.stream->get_Position());
    if (count <= 0)
        return false;
    writer.WriteRaw(stream.ReadBytes(count));
    return true;
}

// The chunk sizes are worked out from the total before the first read, because the stream moves
// with each piece.
bool CofferReader::WriteRemainingBytesLowMemory(CofferWriter& writer)
{
    int32_t total = Length() - static_cast<int32_t>(stream.stream->get_Position());
    if (total <= 0)
        return false;
    for (int32_t size : CofferChunkSizes(total, CofferGlobalSettings::defaultBufferSize))
        writer.WriteRaw(stream.ReadBytes(size));
    return true;
}

// Rewrites one name and copies the bytes on both sides unchanged, so the record keeps its place.
// Both modes write the same output and differ in how much they hold in memory. An unknown tag
// answers false before anything is written.
bool CofferReader::RenameTag(const std::string& oldTag, const std::string& newTag, CofferWriter& writer)
{
    return Guard([&] {
        if (cachedFile != nullptr && !cachedFile->GetTag(oldTag).isNull)
            cachedFile->RenameTag(oldTag, newTag);
        const bool fast = settings.optimizeMode == OptimizeMode::Fast;
        if (!(fast ? WriteBytesBeforeTag(oldTag, writer) : WriteBytesBeforeTagLowMemory(oldTag, writer)))
            return false;
        // The copy left the stream at the header, behind the length. It goes back to the record's
        // start and steps over the marker and the old name, so that the next number read is the
        // length.
        stream.stream->set_Position(currentTag.position);
        reader->ReadByte();
        reader->ReadString();
        writer.Write(static_cast<uint8_t>(CofferKey::_Tag));
        writer.Write(Transil::String::New(newTag));
        // The length is carried over unchanged because it does not count the name: renaming a to
        // longer adds five bytes, yet an integer record's length stays 10.
        writer.Write(reader->ReadInt32());
        if (fast)
            WriteRemainingBytes(writer);
        else
            WriteRemainingBytesLowMemory(writer);
        return true;
    });
}

}  // namespace Packages
