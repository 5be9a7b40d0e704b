/*
 * Resolves sprite collections at run time, prepares the materials and textures their sprites draw
 * with, and loads platform variants through a settings asset. Lookups start in get_inst(), which
 * picks this collection or the one for the current platform, caches it in platformSpecificData and
 * runs Init() on it. Init() fills materialInsts, and as long as that array is set it does no more
 * work; ResetPlatformData() clears it so that the next get_inst() starts over. Ids returned by
 * lookups index the resolved collection's definitions, which need not be those of the object the
 * call was made on. The blocks at the end register the types with the Transil runtime.
 */
#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

using namespace VexilEngine;

// Each name is tied to its number by hand in these blocks, so a change to an enum's values has to
// be repeated here.
TRANSIL_DEFINE_ENUM(SpriteToolkit::FlipMode, "", "FlipMode", "Packages")
{
    b.Value("None", 0);
    b.Value("Sk2d", 1);
    b.Value("TPackerCW", 2);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::PhysicsEngine, "", "PhysicsEngine", "Packages")
{
    b.Value("Physics3D", 0);
    b.Value("Physics2D", 1);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::ColliderType, "", "ColliderType", "Packages")
{
    b.Value("Unset", 0);
    b.Value("None", 1);
    b.Value("Box", 2);
    b.Value("Mesh", 3);
    b.Value("Custom", 4);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::CollectionSizeType, "", "sk2dSpriteCollectionSizeType", "Packages")
{
    b.Value("Explicit", 0);
    b.Value("PixelsPerMeter", 1);
}

namespace SpriteToolkit {

namespace {
// The constructors use a new zero-length array instead of null, so that loops and Length() calls
// work before any data has been filled in.
template <class T>
Transil::Array<T>* EmptyArray()
{
    return Transil::Array<T>::New(0);
}
}  // namespace

// ---- the records of a definition ----

void sk2dCollider2DData::Ctor() { points = EmptyArray<Vector2>(); }

void AttachPoint::Ctor()
{
    name = Transil::String::New("");
    position = Vector3{0.0f, 0.0f, 0.0f};
    angle = 0.0f;
}

void AttachPoint::CopyFrom(AttachPoint* src)
{
    // Takes over the reference to the string, not a copy of its characters.
    name = src->name;
    position = src->position;
    angle = src->angle;
}

bool AttachPoint::CompareTo(AttachPoint* src)
{
    // The name is compared by its text and the angle exactly, so even a rounding difference in the
    // angle makes two points unequal.
    return Transil::String::Equals(name, src->name) && position == src->position && angle == src->angle;
}

void sk2dSpriteColliderDefinition::Ctor()
{
    name = Transil::String::New("");
    vectors = EmptyArray<Vector3>();
    floats = EmptyArray<float>();
}

// Only sets the shape. The vectors and floats stay empty from Ctor(), so the caller has to add the
// size or radius before get_Size() or get_Radius() reads element 0.
void sk2dSpriteColliderDefinition::CtorShape(int32_t shapeType, Vector3 shapeOrigin, float shapeAngle)
{
    Ctor();
    type = shapeType;
    origin = shapeOrigin;
    angle = shapeAngle;
}

// Type 1 keeps its radius in floats[0], which must exist; the other types have no radius and give
// 0.
float sk2dSpriteColliderDefinition::get_Radius() { return type == 1 ? (*Transil::CheckNull(floats))[0] : 0.0f; }

Vector3 sk2dSpriteColliderDefinition::get_Size()
{
    // Type 0 keeps its size in vectors[0]; the other types give a zero vector.
    return type == 0 ? (*Transil::CheckNull(vectors))[0] : Vector3{0.0f, 0.0f, 0.0f};
}

void sk2dSpriteDefinition::Ctor()
{
    indices = Transil::Array<int32_t>::New(6);
    // Two triangles, 0-3-1 and 2-3-0, which share the edge between corners 0 and 3 and together
    // cover the quad.
    const int32_t quad[6] = {0, 3, 1, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        (*indices)[i] = quad[i];
    customColliders = EmptyArray<sk2dSpriteColliderDefinition*>();
    polygonCollider2D = EmptyArray<sk2dCollider2DData*>();
    edgeCollider2D = EmptyArray<sk2dCollider2DData*>();
    attachPoints = EmptyArray<AttachPoint*>();
}

// Validity is judged by the name's length alone; neither the mesh data nor the material is looked
// at.
bool sk2dSpriteDefinition::get_Valid() { return Transil::CheckNull(name)->Length() != 0; }

Bounds sk2dSpriteDefinition::GetBounds()
{
    Bounds bounds{};
    // The array must hold at least two vectors, handed on in their stored order. The second read
    // needs no null check of its own, as it uses the same array.
    bounds.Ctor((*Transil::CheckNull(boundsData))[0], (*boundsData)[1]);
    return bounds;
}

Bounds sk2dSpriteDefinition::GetUntrimmedBounds()
{
    Bounds bounds{};
    bounds.Ctor((*Transil::CheckNull(untrimmedBoundsData))[0], (*untrimmedBoundsData)[1]);
    return bounds;
}

// ---- the scale of a collection to build ----

void sk2dSpriteCollectionSize::Ctor()
{
    // Values for both modes are filled in, but the type decides which of them get_OrthoSize() and
    // get_TargetHeight() read.
    type = CollectionSizeType::PixelsPerMeter;
    orthoSize = 10.0f;
    pixelsPerMeter = 100.0f;
    width = 960.0f;
    height = 640.0f;
}

sk2dSpriteCollectionSize* sk2dSpriteCollectionSize::Explicit(float ortho, float targetHeight)
{
    // The height is passed as the width too: Explicit(5, 640) stores 640 x 640. Neither getter in
    // this class reads the width.
    return ForResolution(ortho, targetHeight, targetHeight);
}

sk2dSpriteCollectionSize* sk2dSpriteCollectionSize::ForResolution(float ortho, float targetWidth, float targetHeight)
{
    auto* size = Transil::New<sk2dSpriteCollectionSize>();
    size->type = CollectionSizeType::Explicit;
    size->orthoSize = ortho;
    size->width = targetWidth;
    size->height = targetHeight;
    return size;
}

sk2dSpriteCollectionSize* sk2dSpriteCollectionSize::PixelsPerMeter(float value)
{
    auto* size = Transil::New<sk2dSpriteCollectionSize>();
    size->type = CollectionSizeType::PixelsPerMeter;
    size->pixelsPerMeter = value;
    return size;
}

// One pixel per unit, so a sprite 64 pixels wide comes out 64 units wide.
sk2dSpriteCollectionSize* sk2dSpriteCollectionSize::ForSk2dCamera() { return PixelsPerMeter(1.0f); }

sk2dSpriteCollectionSize* sk2dSpriteCollectionSize::Default() { return PixelsPerMeter(100.0f); }

void sk2dSpriteCollectionSize::CopyFrom(sk2dSpriteCollectionSize* source)
{
    Transil::CheckNull(source);
    type = source->type;
    orthoSize = source->orthoSize;
    pixelsPerMeter = source->pixelsPerMeter;
    width = source->width;
    height = source->height;
}

// Converts the older flag-and-numbers form. Only the fields that the chosen mode reads are
// written; the others, the width among them, keep their old values.
void sk2dSpriteCollectionSize::CopyFromLegacy(bool useSk2dCamera, float ortho, float targetHeight)
{
    if (useSk2dCamera) {
        type = CollectionSizeType::PixelsPerMeter;
        pixelsPerMeter = 1.0f;
    } else {
        type = CollectionSizeType::Explicit;
        orthoSize = ortho;
        height = targetHeight;
    }
}

float sk2dSpriteCollectionSize::get_OrthoSize()
{
    // An orthographic size is half the height of the view, so 0.5 means a view one unit high.
    // get_TargetHeight() then returns the pixels in that unit: at 100 pixels per meter, 2 x 0.5 /
    // 100 = 0.01 units per pixel. Change the two getters together.
    return type == CollectionSizeType::PixelsPerMeter ? 0.5f : orthoSize;
}

float sk2dSpriteCollectionSize::get_TargetHeight()
{
    return type == CollectionSizeType::PixelsPerMeter ? pixelsPerMeter : height;
}

// ---- the collection ----

void sk2dSpriteCollectionData::Ctor()
{
    // These arrays must not be null, because the cleanup methods walk textureInsts even if Init()
    // never ran. materialInsts is left out on purpose of Init(), which takes a set array to mean
    // that its work is done.
    textureInsts = EmptyArray<Texture2D*>();
    pngTextures = EmptyArray<TextAsset*>();
    materialPngTextureId = EmptyArray<int32_t>();
    textureFilterMode = 1;
    assetName = Transil::String::New("");
    invOrthoSize = 1.0f;
    halfTargetHeight = 1.0f;
    dataGuid = Transil::String::New("");
}

sk2dSpriteCollectionData* sk2dSpriteCollectionData::get_inst()
{
    // Alive() is asked instead of a plain null test, so a cached collection that has since been
    // destroyed is looked up again.
    if (!Alive(platformSpecificData)) {
        if (!hasPlatformData) {
            // A collection without platform variants stands for itself, which makes later calls
            // skip the lookup.
            platformSpecificData = this;
        } else {
            Transil::String* platform = sk2dSystem::get_CurrentPlatform();
            Transil::String* guid = Transil::String::New("");
            int32_t count = Transil::ArrayBase::LengthOf(spriteCollectionPlatforms);
            for (int32_t i = 0; i < count; ++i) {
                // The platform and GUID arrays run in parallel: with platforms {"1x", "2x"} and
                // "2x" current, GUID number 1 is taken.
                if (Transil::String::Equals((*spriteCollectionPlatforms)[i], platform)) {
                    guid = (*Transil::CheckNull(spriteCollectionPlatformGUIDs))[i];
                    break;
                }
            }
            // With no GUID chosen, the first one serves as the fallback, so a collection with
            // platform data needs at least one entry.
            if (Transil::CheckNull(guid)->Length() == 0)
                guid = (*Transil::CheckNull(spriteCollectionPlatformGUIDs))[0];
            platformSpecificData = sk2dSystem::LoadCollectionByGUID(guid);
        }
    }
    // Loading returns null when the resource cannot be found, which is caught here. Init() runs on
    // each call but returns at once after the first time.
    Transil::CheckNull(platformSpecificData)->Init();
    return platformSpecificData;
}

void sk2dSpriteCollectionData::Init()
{
    // Even an empty array counts as done, so a collection without materials is not prepared again
    // on every call.
    if (materialInsts != nullptr)
        return;
    if (spriteDefinitions == nullptr)
        spriteDefinitions = EmptyArray<sk2dSpriteDefinition*>();
    if (materials == nullptr)
        materials = EmptyArray<Material*>();
    int32_t materialCount = materials->Length();
    materialInsts = Transil::Array<Material*>::New(materialCount);
    // Without instances the array holds the very same Material objects as materials. They are not
    // this collection's to destroy, and OnDestroy() frees materialInsts only when
    // needMaterialInstance is set.
    if (!needMaterialInstance) {
        for (int32_t i = 0; i < materialCount; ++i)
            (*materialInsts)[i] = (*materials)[i];
        for (sk2dSpriteDefinition* definition : *spriteDefinitions)
            if (definition != nullptr)
                definition->materialInst = definition->material;
        return;
    }
    // The textures have to be built before the materials below, which are pointed at them.
    int32_t pages = Transil::ArrayBase::LengthOf(pngTextures);
    if (pages > 0) {
        textureInsts = Transil::Array<Texture2D*>::New(pages);
        for (int32_t i = 0; i < pages; ++i) {
            // The 4 x 4 size is only a placeholder, since LoadImage resizes the texture to the
            // image it decodes.
            auto* texture = Transil::New<Texture2D>(4, 4, Texture2D::kFormatARGB32, textureMipMaps);
            TextAsset* page = (*pngTextures)[i];
            texture->LoadImage(Transil::CheckNull(page)->get_bytes());
            (*textureInsts)[i] = texture;
            texture->set_filterMode(textureFilterMode);
            // The second argument drops the readable copy of the pixels after the upload to save
            // memory, so this must come last; the texture cannot be read or edited afterwards.
            texture->Apply(textureMipMaps, true);
        }
    }
    for (int32_t i = 0; i < materialCount; ++i) {
        // A copy is made so that setting its texture does not change the shared material asset.
        auto* copy = Object::Instantiate<Material>((*materials)[i]);
        (*materialInsts)[i] = copy;
        if (pages > 0) {
            // Without a page table each material uses page 0. Otherwise the table runs parallel to
            // materials: with {0, 1, 0}, material 2 draws from page 0.
            int32_t page = Transil::ArrayBase::LengthOf(materialPngTextureId) == 0 ? 0 : (*materialPngTextureId)[i];
            copy->set_mainTexture((*textureInsts)[page]);
        }
    }
    // The copies are new objects, so a definition finds its own through materialId, which must
    // already be a valid index into materials.
    for (sk2dSpriteDefinition* definition : *spriteDefinitions)
        if (definition != nullptr)
            definition->materialInst = (*materialInsts)[definition->materialId];
}

// Builds the name index once. It is not refreshed when definitions are renamed or replaced later,
// and ResetPlatformData() leaves it in place too.
void sk2dSpriteCollectionData::InitDictionary()
{
    if (spriteNameLookupDict != nullptr)
        return;
    int32_t count = Transil::ArrayBase::LengthOf(spriteDefinitions);
    SpriteNameLookup* lookup = SpriteNameLookup::New(count);
    for (int32_t i = 0; i < count; ++i)
        lookup->set_Item(Transil::CheckNull((*spriteDefinitions)[i])->name, i);
    // Stored only when complete, so a failure inside the loop cannot leave a half-filled index
    // that later calls would trust.
    spriteNameLookupDict = lookup;
}

int32_t sk2dSpriteCollectionData::GetSpriteIdByName(Transil::String* name, int32_t defaultValue)
{
    sk2dSpriteCollectionData* resolved = get_inst();
    resolved->InitDictionary();
    int32_t id = 0;
    // A null name goes straight to the default and is never used as a key.
    if (name != nullptr && resolved->spriteNameLookupDict->TryGetValue(name, id))
        return id;
    return defaultValue;
}

sk2dSpriteDefinition* sk2dSpriteCollectionData::GetSpriteDefinition(Transil::String* name)
{
    int32_t id = GetSpriteIdByName(name, -1);
    if (id == -1)
        return nullptr;
    // The id belongs to the resolved collection, so its definitions are read and not this object's
    // own.
    return (*get_inst()->spriteDefinitions)[id];
}

int32_t sk2dSpriteCollectionData::get_FirstValidDefinitionIndex()
{
    sk2dSpriteCollectionData* resolved = get_inst();
    int32_t count = resolved->spriteDefinitions->Length();
    for (int32_t i = 0; i < count; ++i)
        if (Transil::CheckNull((*resolved->spriteDefinitions)[i])->get_Valid())
            return i;
    return -1;
}

sk2dSpriteDefinition* sk2dSpriteCollectionData::get_FirstValidDefinition()
{
    int32_t index = get_FirstValidDefinitionIndex();
    return index < 0 ? nullptr : (*get_inst()->spriteDefinitions)[index];
}

bool sk2dSpriteCollectionData::IsValidSpriteId(int32_t id)
{
    sk2dSpriteCollectionData* resolved = get_inst();
    // The range is checked before the array is read, so any number may be passed. An id in range
    // is still refused if its definition has no name.
    if (id < 0 || id >= resolved->spriteDefinitions->Length())
        return false;
    return Transil::CheckNull((*resolved->spriteDefinitions)[id])->get_Valid();
}

// Counts all slots of the resolved collection, those that IsValidSpriteId() refuses included.
int32_t sk2dSpriteCollectionData::get_Count() { return get_inst()->spriteDefinitions->Length(); }

// Works out each definition's materialId from the material it refers to. With materials {null, A,
// B, A} the first valid index is 1, A maps to 3 because the later entry replaces the earlier one,
// and B maps to 2.
void sk2dSpriteCollectionData::InitMaterialIds()
{
    sk2dSpriteCollectionData* resolved = get_inst();
    if (resolved->materialIdsValid)
        return;
    using MaterialIndex = Transil::Dictionary<Material*, int32_t>;
    MaterialIndex* index = MaterialIndex::New();
    int32_t firstValid = -1;
    int32_t count = Transil::ArrayBase::LengthOf(resolved->materials);
    for (int32_t i = 0; i < count; ++i) {
        Material* material = (*resolved->materials)[i];
        if (!Alive(material))
            continue;
        if (firstValid == -1)
            firstValid = i;
        index->set_Item(material, i);
    }
    // The collection is not marked as done here, so a later call tries again once there are
    // materials.
    if (firstValid == -1) {
        Debug::LogError(Transil::String::New("Init material ids failed."));
        return;
    }
    for (sk2dSpriteDefinition* definition : *resolved->spriteDefinitions) {
        int32_t id = firstValid;
        if (Alive(definition->material) && index->TryGetValue(definition->material, id))
            definition->materialId = id;
        else
            definition->materialId = firstValid;
    }
    resolved->materialIdsValid = true;
}

void sk2dSpriteCollectionData::DestroyTextureInsts()
{
    for (Texture2D* texture : *Transil::CheckNull(textureInsts))
        Object::DestroyImmediate(texture);
    // Leaves an empty array behind, so a second call finds nothing to destroy. OnDestroy() depends
    // on this, as it gets here again through ResetPlatformData().
    textureInsts = EmptyArray<Texture2D*>();
}

void sk2dSpriteCollectionData::ResetPlatformData()
{
    // Skipped when the collection stands for itself, since its own textures are destroyed just
    // below.
    if (Alive(platformSpecificData) && platformSpecificData != this)
        platformSpecificData->DestroyTextureInsts();
    DestroyTextureInsts();
    platformSpecificData = nullptr;
    // Clearing this lets the next get_inst() run Init() again.
    materialInsts = nullptr;
}

void sk2dSpriteCollectionData::UnloadTextures()
{
    sk2dSpriteCollectionData* resolved = get_inst();
    // These textures are loaded assets, so they are unloaded rather than destroyed. The ones
    // Init() built from image data are destroyed after them.
    for (Texture* texture : *Transil::CheckNull(resolved->textures))
        Resources::UnloadAsset(Transil::Cast<Texture2D>(texture));
    resolved->DestroyTextureInsts();
}

// What gets destroyed depends on who owns it: a transient collection owns its materials, one with
// instances owns the copies and textures made by Init(), and any other only borrows shared assets
// and leaves them alone.
void sk2dSpriteCollectionData::OnDestroy()
{
    if (transient) {
        for (Material* material : *Transil::CheckNull(materials))
            Object::DestroyImmediate(material);
    } else if (needMaterialInstance) {
        if (materialInsts != nullptr)
            for (Material* material : *materialInsts)
                Object::DestroyImmediate(material);
        materialInsts = EmptyArray<Material*>();
        for (Texture2D* texture : *Transil::CheckNull(textureInsts))
            Object::DestroyImmediate(texture);
        textureInsts = EmptyArray<Texture2D*>();
    }
    ResetPlatformData();
}

// ---- the settings asset ----

sk2dSystem* sk2dSystem::_inst = nullptr;
// Stays null until it is first read, when get_CurrentPlatform() sets it; callers that compare
// platforms should go through that getter.
Transil::String* sk2dSystem::currentPlatform = nullptr;

void sk2dSystem::Ctor()
{
    assetPlatforms = Transil::Array<sk2dAssetPlatform*>::New(3);
    // Names and scales are paired by position, so an entry added to one list needs its partner in
    // the other and a larger count.
    const char* names[3] = {"1x", "2x", "4x"};
    const float scales[3] = {1.0f, 2.0f, 4.0f};
    for (int32_t i = 0; i < 3; ++i)
        (*assetPlatforms)[i] = Transil::New<sk2dAssetPlatform>(Transil::String::New(names[i]), scales[i]);
    allResourceEntries = EmptyArray<sk2dResourceTocEntry*>();
}

sk2dSystem* sk2dSystem::get_inst_NoCreate()
{
    // A failed load leaves the pointer null, so each later call tries the load again.
    if (!Alive(_inst))
        _inst = Transil::As<sk2dSystem>(
            Resources::LoadOfType(Transil::String::New(assetName), Transil::TypeObjectOf<sk2dSystem>()));
    // Turns a destroyed object into a real null, which lets callers use a plain null comparison.
    return Alive(_inst) ? _inst : nullptr;
}

sk2dSystem* sk2dSystem::get_inst()
{
    if (!Alive(_inst)) {
        _inst = get_inst_NoCreate();
        // With no settings asset in the project, an instance with the constructor's defaults is
        // made in memory.
        if (_inst == nullptr)
            _inst =
                Transil::Cast<sk2dSystem>(ScriptableObject::CreateInstanceOfType(Transil::TypeObjectOf<sk2dSystem>()));
        // Keeps the settings through scene changes, as the static pointer is used across scenes.
        Object::DontDestroyOnLoad(_inst);
    }
    return _inst;
}

Transil::String* sk2dSystem::get_CurrentPlatform()
{
    if (currentPlatform == nullptr)
        currentPlatform = Transil::String::New("");
    return currentPlatform;
}

void sk2dSystem::set_CurrentPlatform(Transil::String* value)
{
    // Collections that were already resolved keep their platformSpecificData after a switch; they
    // pick up the new platform only after ResetPlatformData().
    if (!Transil::String::Equals(value, get_CurrentPlatform()))
        currentPlatform = value;
}

sk2dAssetPlatform* sk2dSystem::GetAssetPlatform(Transil::String* platform)
{
    // Uses the getter that does not create, so asking for a platform never makes a settings
    // object. Null can therefore mean no settings as well as an unknown name.
    sk2dSystem* system = get_inst_NoCreate();
    if (system == nullptr)
        return nullptr;
    for (sk2dAssetPlatform* entry : *system->assetPlatforms)
        if (Transil::String::Equals(entry->name, platform))
            return entry;
    return nullptr;
}

VexilEngine::Object* sk2dSystem::LoadResourceByGUIDImpl(Transil::String* guid)
{
    // The GUID leads to a small holder resource stored under a prefixed path, and the asset itself
    // is what that holder refers to.
    Transil::String* path = Transil::String::Concat(Transil::String::New(guidPrefix), guid);
    auto* resource = Transil::As<sk2dResource>(Resources::LoadOfType(path, Transil::TypeObjectOf<sk2dResource>()));
    if (!Alive(resource))
        return nullptr;
    return resource->objectReference;
}

VexilEngine::Object* sk2dSystem::LoadResourceByNameImpl(Transil::String* name)
{
    // The table turns a name into a GUID. The first entry with the name decides, even if its
    // resource then fails to load and the result is null.
    for (sk2dResourceTocEntry* entry : *Transil::CheckNull(allResourceEntries))
        if (entry != nullptr && Transil::String::Equals(entry->assetName, name))
            return LoadResourceByGUIDImpl(entry->assetGUID);
    return nullptr;
}

sk2dSpriteCollectionData* sk2dSystem::LoadCollectionByGUID(Transil::String* guid)
{
    return LoadResourceByGUID<sk2dSpriteCollectionData>(guid);
}

sk2dSpriteCollectionData* sk2dSystem::LoadCollectionByName(Transil::String* name)
{
    return LoadResourceByName<sk2dSpriteCollectionData>(name);
}

// Only drops the references and destroys nothing; the next get_inst() loads or creates the
// settings again.
void sk2dSystem::ResetStatics()
{
    _inst = nullptr;
    currentPlatform = nullptr;
}

void sk2dAssetPlatform::Ctor(Transil::String* platformName, float platformScale)
{
    name = platformName;
    scale = platformScale;
}

void sk2dAssetPlatform::CtorDefault()
{
    name = Transil::String::New("");
    scale = 1.0f;
}

void sk2dResourceTocEntry::Ctor()
{
    resourceGUID = Transil::String::New("");
    assetName = Transil::String::New("");
    assetGUID = Transil::String::New("");
}

// ---- records ----

#define SK2D_SERIALIZABLE(T, NAME)                                                                      \
    TRANSIL_DEFINE_RECORD(T, "", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

// Each block registers one record as a public, serializable reference type under Transil::Object.
// The braces list the constructors and methods made known to the runtime, so a renamed method must
// be renamed here too.
SK2D_SERIALIZABLE(sk2dCollider2DData, "sk2dCollider2DData") { TRANSIL_CONSTRUCTOR(Ctor); }
SK2D_SERIALIZABLE(AttachPoint, "sk2dSpriteDefinitionAttachPoint")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD(CompareTo);
}
SK2D_SERIALIZABLE(sk2dSpriteColliderDefinition, "sk2dSpriteColliderDefinition")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorShape);
    TRANSIL_METHOD(get_Radius);
    TRANSIL_METHOD(get_Size);
}
SK2D_SERIALIZABLE(sk2dSpriteDefinition, "sk2dSpriteDefinition")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Valid);
    TRANSIL_METHOD(GetBounds);
    TRANSIL_METHOD(GetUntrimmedBounds);
}
SK2D_SERIALIZABLE(sk2dSpriteCollectionSize, "sk2dSpriteCollectionSize")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Explicit);
    TRANSIL_METHOD(ForResolution);
    TRANSIL_METHOD(PixelsPerMeter);
    TRANSIL_OVERLOAD(ForSk2dCamera, sk2dSpriteCollectionSize * (*)());
    TRANSIL_METHOD(Default);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD(CopyFromLegacy);
    TRANSIL_METHOD(get_OrthoSize);
    TRANSIL_METHOD(get_TargetHeight);
}
SK2D_SERIALIZABLE(sk2dAssetPlatform, "sk2dAssetPlatform")
{
    // Two constructors are registered, and their parameters tell them apart: none, or a name with
    // a scale.
    TRANSIL_CONSTRUCTOR(CtorDefault);
    TRANSIL_CONSTRUCTOR(Ctor);
}
SK2D_SERIALIZABLE(sk2dResourceTocEntry, "sk2dResourceTocEntry") { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(sk2dSpriteCollectionData, "", "sk2dSpriteCollectionData", "Packages",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_inst);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(InitDictionary);
    // Both forms share one name, so each is picked out by its full member pointer type.
    TRANSIL_OVERLOAD(GetSpriteIdByName, int32_t(sk2dSpriteCollectionData::*)(Transil::String*));
    TRANSIL_OVERLOAD(GetSpriteIdByName, int32_t(sk2dSpriteCollectionData::*)(Transil::String*, int32_t));
    TRANSIL_METHOD(GetSpriteDefinition);
    TRANSIL_METHOD(get_FirstValidDefinition);
    TRANSIL_METHOD(get_FirstValidDefinitionIndex);
    TRANSIL_METHOD(IsValidSpriteId);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(InitMaterialIds);
    TRANSIL_METHOD(ResetPlatformData);
    TRANSIL_METHOD(DestroyTextureInsts);
    TRANSIL_METHOD(UnloadTextures);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(get_Transient);
    TRANSIL_METHOD(set_Transient);
}

TRANSIL_DEFINE_CLASS(sk2dResource, "", "sk2dResource", "Packages", VexilEngine::ScriptableObject) {}

// Deriving from ScriptableObject is what lets get_inst() create the settings without a scene
// object to hold them.
TRANSIL_DEFINE_CLASS(sk2dSystem, "", "sk2dSystem", "Packages", VexilEngine::ScriptableObject)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_inst);
    TRANSIL_METHOD(get_inst_NoCreate);
    TRANSIL_METHOD(get_CurrentPlatform);
    TRANSIL_METHOD(set_CurrentPlatform);
    TRANSIL_METHOD(get_OverrideBuildMaterial);
    TRANSIL_METHOD(GetAssetPlatform);
    TRANSIL_METHOD(LoadResourceByGUIDImpl);
    TRANSIL_METHOD(LoadResourceByNameImpl);
}

}  // namespace SpriteToolkit
