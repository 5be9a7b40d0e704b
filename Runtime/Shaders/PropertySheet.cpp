/*
 * Stores shader values by name ID in one map per type and resolves what a program parameter should
 * read. A texture property owns a TexEnv and points at companion vectors for scale and offset,
 * texel size and HDR decoding; binding a texture writes through those pointers, so ordinary vector
 * lookups see the result. Value lookups answer built-in IDs from the built-in block and others
 * from the sheet, then the fallback, then a default, and report which one answered. Texture
 * lookups also weigh the dimension. Init and cleanup hooks create and destroy the one global
 * record.
 */
#include "Runtime/Shaders/PropertySheet.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Tessary {

namespace {

// Lookups hand out the addresses of these defaults, so they need to live as long as the program.
const float kDefaultFloat = 0.0f;
const Vector4f kDefaultVector(0.0f, 0.0f, 0.0f, 0.0f);
const uint64_t kNullBuffer = 0;

const Matrix4x4f& IdentityMatrix()
{
    // Built on first use, so it does not depend on the order in which files initialise their
    // statics.
    static const Matrix4x4f s_Identity = [] {
        Matrix4x4f m;
        m.SetIdentity();
        return m;
    }();
    return s_Identity;
}

// The device's block, or a block of defaults while no device has published one (values written there are
// not seen by a device made later).
BuiltinShaderParamValues& Builtins()
{
    if (BuiltinShaderParamValues* published = GetBuiltinShaderParamValues())
        return *published;
    static BuiltinShaderParamValues s_Unpublished;
    return s_Unpublished;
}

// As unsigned, -1 is the largest value and would pass for a built-in, so it is excluded by hand.
bool IsBuiltinName(int32_t name) { return uint32_t(name) > kBuiltinParamIndexMask && name != -1; }
int32_t BuiltinIndex(int32_t name) { return int32_t(uint32_t(name) & kBuiltinParamIndexMask); }

// Every built-in ID reads the group the lookup asks for at its low bits; an index past that group (an ID of a
// larger group) reads entry 0 rather than beyond the block.
int32_t ClampedIndex(int32_t name, int32_t count)
{
    const int32_t index = BuiltinIndex(name);
    return index < count ? index : 0;
}

Vector4f UnencodedDecodeValues() { return GetTexEnvTextureHooks().decodeValuesForEncoding(0, 0, 1.0f); }

// Takes the map accessor as a parameter so that one search serves every map type. A null sheet
// counts as an empty one, which lets callers pass no sheet or no fallback.
template <class Map>
const typename Map::mapped_type* FindIn(const PropertySheet* sheet, const Map& (PropertySheet::*map)() const,
                                        int32_t name)
{
    if (sheet == nullptr)
        return nullptr;
    const Map& entries = (sheet->*map)();
    auto found = entries.find(name);
    return found != entries.end() ? &found->second : nullptr;
}

// The value `find` gives from the sheet, else from the fallback, else `absent`; `source` says which.
template <class T, class Find>
const T* FindInSheetOrFallback(const PropertySheet* sheet, const PropertySheet* fallback, Find find, const T* absent,
                               int32_t& source)
{
    // find is called with whatever sheet it is given, null included, so it has to cope with null
    // itself.
    if (const T* value = find(sheet)) {
        source = kPropertySourceSheet;
        return value;
    }
    if (const T* value = find(fallback)) {
        source = kPropertySourceFallback;
        return value;
    }
    source = kPropertySourceDefault;
    return absent;
}

GlobalProperties* s_GlobalProperties = nullptr;

void CreateGlobalPropertiesHook(void*) { CreateGlobalProperties(); }
void DestroyGlobalPropertiesHook(void*) { DestroyGlobalProperties(); }
// The variable exists for its initialiser, which registers the hooks during static initialisation.
const bool s_GlobalPropertiesHook =
    RegisterInitCleanupHook(nullptr, &CreateGlobalPropertiesHook, &DestroyGlobalPropertiesHook, 0);

}  // namespace

PropertySheet::PropertySheet() : m_VectorIndex(kMemShader) {}

// Copies the value maps but rebuilds everything that holds a pointer: the vector index, the TexEnv
// objects and the companion links. Taken over as they are, those would still point into the other
// sheet.
PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(),
      m_Floats(other.m_Floats),
      m_Vectors(other.m_Vectors),
      m_VectorIndex(kMemShader),
      m_Matrices(other.m_Matrices),
      m_GammaProperties(other.m_GammaProperties),
      m_Buffers(other.m_Buffers)
{
    m_VectorIndex.reserve(m_Vectors.size());
    // Appends in map order, so the index is sorted only because the map iterates by ascending ID.
    // FindVector relies on that order.
    for (auto& [name, value] : m_Vectors)
        m_VectorIndex.push_back(VectorIndexEntry{name, &value});
    for (const auto& [name, source] : other.m_TexEnvs) {
        TextureProperty& property = m_TexEnvs[name];
        // Each sheet deletes its own TexEnv objects, so sharing one would delete it twice.
        if (source.texEnv != nullptr) {
            property.texEnv = VexilNew<TexEnv>(kMemShader);
            property.texEnv->CopyFrom(*source.texEnv);
            property.texEnv->SetOwnerSheet(this);
        }
        // Has to come after the vectors and their index are in place: the companions are then
        // found among the copied vectors instead of being created with initial values.
        AttachCompanions(name, property);
        // The copied vector map already holds the companions' values; built-in companions are shared.
        if (source.scaleOffsetValue != nullptr)
            *property.scaleOffsetValue = *source.scaleOffsetValue;
        if (source.texelSizeValue != nullptr)
            *property.texelSizeValue = *source.texelSizeValue;
        if (source.hdrDecodeValue != nullptr)
            *property.hdrDecodeValue = *source.hdrDecodeValue;
        // If the source's TexEnv writes scale and offset to a vector, the copy must write to this
        // sheet's vector, not to the source's.
        if (property.texEnv != nullptr && source.texEnv != nullptr && source.texEnv->GetScaleOffsetTarget() != nullptr)
            property.texEnv->SetScaleOffsetTarget(property.scaleOffsetValue);
    }
}

// Frees the TexEnv objects only. The companion pointers refer to values owned by the vector map or
// by the built-in block.
PropertySheet::~PropertySheet()
{
    for (auto& entry : m_TexEnvs)
        VexilDelete(entry.second.texEnv, kMemShader);
}

// ---- Values ----

void PropertySheet::SetFloat(FastPropertyName name, float value) { m_Floats[name.index] = value; }

// Returns the vector stored under the name, adding it with the initial value if it is new; an
// existing value is left alone. Every new vector has to come through here, or FindVector would not
// see it.
Vector4f& PropertySheet::InsertVector(int32_t name, const Vector4f& initial)
{
    auto inserted = m_Vectors.emplace(name, initial);
    if (inserted.second) {
        // Finds the first entry not below the new name, which keeps the index sorted: with 3, 7
        // and 12 present, 9 goes in before 12.
        auto at = std::lower_bound(m_VectorIndex.begin(), m_VectorIndex.end(), name,
                                   [](const VectorIndexEntry& entry, int32_t id) { return entry.name < id; });
        // Holds the address of the value, so later writes need no index update. This requires a
        // map that does not move its elements when it grows.
        const VectorIndexEntry entry = {name, &inserted.first->second};
        m_VectorIndex.insert(at, &entry, &entry + 1);
    }
    return inserted.first->second;
}

const Vector4f* PropertySheet::FindVector(int32_t name) const
{
    // Branch-free halving: a program's parameters ask for names all over the array, so the branches of an
    // ordinary binary search would mostly be mispredicted.
    size_t count = m_VectorIndex.size();
    // The last line reads base without a check, so an empty index has to leave here.
    if (count == 0)
        return nullptr;
    const VectorIndexEntry* base = m_VectorIndex.data();
    // If the name is present, it stays within the count entries from base. Looking for 12 in 3, 7,
    // 12, 20: half is 2 and 12 <= 12 moves base to 12; then half is 1, 20 is too large and base
    // stays; count is 1 and the loop ends.
    while (count > 1) {
        const size_t half = count / 2;
        base = base[half].name <= name ? base + half : base;
        count -= half;
    }
    // A name below all others leaves base on the first entry, so equality still has to be tested.
    return base->name == name ? base->value : nullptr;
}

// InsertVector does not overwrite an existing value, hence the assignment to its result.
void PropertySheet::SetVector(FastPropertyName name, const Vector4f& value) { InsertVector(name.index, value) = value; }

void PropertySheet::SetVectorComponent(FastPropertyName name, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    // Setting one component of an unknown name gives a vector whose other three components are
    // zero.
    InsertVector(name.index, kDefaultVector)[component] = value;
}

void PropertySheet::SetMatrix(FastPropertyName name, const Matrix4x4f& value) { m_Matrices[name.index] = value; }

void PropertySheet::SetBuffer(FastPropertyName name, uint64_t handle) { m_Buffers[name.index] = handle; }

// Only marks the name; the setters here do not consult the mark or convert anything.
void PropertySheet::AddGammaProperty(FastPropertyName name) { m_GammaProperties.insert(name.index); }

bool PropertySheet::IsGammaProperty(FastPropertyName name) const { return m_GammaProperties.count(name.index) != 0; }

// Texture companions are ordinary vectors, so once "_MainTex" is set, "_MainTex_ST" is reported
// too, unless that name is a built-in vector.
bool PropertySheet::HasProperty(FastPropertyName name) const
{
    const int32_t id = name.index;
    return m_Floats.count(id) != 0 || m_Vectors.count(id) != 0 || m_Matrices.count(id) != 0 ||
           m_TexEnvs.count(id) != 0 || m_Buffers.count(id) != 0;
}

// An estimate from fixed costs per entry: two floats and one vector give 168 + 16 + 20 = 204. The
// vector index is not counted.
int32_t PropertySheet::GetMemoryUsage() const
{
    return int32_t(168 + 8 * (m_Floats.size() + m_GammaProperties.size()) + 20 * m_Vectors.size() +
                   68 * m_Matrices.size() + 36 * m_TexEnvs.size() + 12 * m_Buffers.size());
}

void PropertySheet::DetachTextures()
{
    // The entries and their TexEnv objects stay in the map; they are only unregistered.
    for (auto& entry : m_TexEnvs)
        if (entry.second.texEnv != nullptr)
            entry.second.texEnv->Unregister();
}

// ---- Texture properties ----

PropertySheet::TextureProperty& PropertySheet::GetOrCreateTextureProperty(FastPropertyName name)
{
    auto found = m_TexEnvs.find(name.index);
    if (found != m_TexEnvs.end())
        return found->second;
    // The TexEnv and the companions are set up before the entry enters the map, so the other
    // methods find all of its pointers filled.
    TextureProperty property;
    property.texEnv = VexilNew<TexEnv>(kMemShader);
    property.texEnv->Init(nullptr, kTexEnvDimAny);
    property.texEnv->SetOwnerSheet(this);
    AttachCompanions(name.index, property);
    return m_TexEnvs.emplace(name.index, property).first->second;
}

// Fills the companion pointers that are still null. For "_MainTex" the names are "_MainTex_ST",
// "_MainTex_TexelSize" and "_MainTex_HDR"; each leads to a built-in vector if one has that name,
// otherwise to a vector of this sheet.
void PropertySheet::AttachCompanions(int32_t name, TextureProperty& property)
{
    struct Companion {
        Vector4f* TextureProperty::*value;
        const char* suffix;
        Vector4f initial;
    };
    // The initial scale and offset of 1, 1, 0, 0 leaves texture coordinates unchanged.
    const Companion kCompanions[] = {
        {&TextureProperty::scaleOffsetValue, "_ST", Vector4f(1.0f, 1.0f, 0.0f, 0.0f)},
        {&TextureProperty::texelSizeValue, "_TexelSize", Vector4f(1.0f, 1.0f, 1.0f, 1.0f)},
        {&TextureProperty::hdrDecodeValue, "_HDR", UnencodedDecodeValues()},
    };
    const char* base = FastPropertyName::NameOf(name);
    for (const Companion& companion : kCompanions) {
        if (property.*companion.value != nullptr)
            continue;
        const std::string text = std::string(base) + companion.suffix;
        int32_t builtin = 0;
        // Such a companion lies outside the sheet, so all sheets with this texture name write the
        // same value.
        if (FindBuiltinVector(text.c_str(), builtin)) {
            property.*companion.value = &Builtins().GetWritableVectorParam(builtin);
            continue;
        }
        const int32_t id = FastPropertyName::FromString(text.c_str()).index;
        // The initial value applies only to a new name; a vector set before the texture property
        // existed keeps its value here.
        property.*companion.value = &InsertVector(id, companion.initial);
    }
}

// Stores scale in x and y, multiplied by the texture's own scale, and offset in z and w
// unmultiplied. A scale of 2 on a texture with scale 0.5 is stored as 1.
void PropertySheet::WriteScaleOffset(TextureProperty& property)
{
    const TexEnv& env = *property.texEnv;
    if (property.scaleOffsetValue != nullptr)
        *property.scaleOffsetValue =
            Vector4f(env.GetScaleX() * env.GetTextureScaleX(), env.GetScaleY() * env.GetTextureScaleY(),
                     env.GetOffsetX(), env.GetOffsetY());
}

// Binds the texture and updates texel size and HDR decoding. Scale and offset are left to the
// callers, which run WriteScaleOffset afterwards. The companions are written without a null check,
// so the property must come from GetOrCreateTextureProperty.
void PropertySheet::BindTextureObject(FastPropertyName name, TextureProperty& property, Texture* texture)
{
    TexEnv& env = *property.texEnv;
    if (texture == nullptr) {
        env.BindTexture(0, kTexEnvDimNone, nullptr, nullptr);
        *property.texelSizeValue = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
        *property.hdrDecodeValue = UnencodedDecodeValues();
        return;
    }
    TexEnvTextureDesc desc;
    GetTexEnvTextureHooks().describeTexture(texture, desc);
    env.BindTexture(desc.textureID, desc.dimension, texture, property.scaleOffsetValue);
    *property.texelSizeValue =
        Vector4f(desc.texelSize[0], desc.texelSize[1], float(desc.dataWidth), float(desc.dataHeight));
    // Outside linear colour space the texture's own colour space is ignored and 0 is passed.
    const int32_t colorSpace = GetActiveColorSpace() == kLinearColorSpace ? desc.colorSpace : 0;
    *property.hdrDecodeValue = GetTexEnvTextureHooks().decodeValuesForEncoding(desc.usageMode, colorSpace, 1.0f);
    // A mismatch is only reported and the texture stays bound; FindForProgram later passes over a
    // TexEnv that is not usable for the requested dimension.
    if (env.GetPropertyDimension() != kTexEnvDimAny && env.GetPropertyDimension() != desc.dimension)
        VEXIL_ERROR(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                 GetTextureDimensionName(desc.dimension),
                                 GetTextureDimensionName(env.GetPropertyDimension()), name.GetName())
                        .c_str());
}

void PropertySheet::SetTexture(FastPropertyName name, Texture* texture)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    BindTextureObject(name, property, texture);
    WriteScaleOffset(property);
}

void PropertySheet::SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY,
                                            float offsetX, float offsetY)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    BindTextureObject(name, property, texture);
    property.texEnv->SetOffset(offsetX, offsetY);
    property.texEnv->SetScale(scaleX, scaleY);
    // Written last, so that it picks up the new texture together with the new scale and offset.
    WriteScaleOffset(property);
}

// Binds a bare 2D texture ID. There is no Texture object to describe it, so the caller supplies
// the size and scale values.
void PropertySheet::SetRawTexture(FastPropertyName name, TextureID texture, int32_t width, int32_t height,
                                  float texelSizeX, float texelSizeY, float texelScaleX, float texelScaleY)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    TexEnv& env = *property.texEnv;
    if (texture == 0) {
        env.BindTexture(0, kTexEnvDimNone, nullptr, nullptr);
        *property.texelSizeValue = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    env.BindTexture(texture, kTexEnvDim2D, nullptr, property.scaleOffsetValue);
    // Must precede WriteScaleOffset, which reads the scales back from the TexEnv.
    env.SetTexelScale(texelScaleX, texelScaleY);
    *property.texelSizeValue = Vector4f(texelSizeX, texelSizeY, float(width), float(height));
    WriteScaleOffset(property);
    *property.hdrDecodeValue = UnencodedDecodeValues();
}

void PropertySheet::SetTextureScale(FastPropertyName name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    TexEnv& env = *property.texEnv;
    env.SetScale(x, y);
    // Changes x and y alone, so the offset in z and w is kept.
    if (property.scaleOffsetValue != nullptr) {
        property.scaleOffsetValue->x = env.GetScaleX() * env.GetTextureScaleX();
        property.scaleOffsetValue->y = env.GetScaleY() * env.GetTextureScaleY();
    }
}

void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    TexEnv& env = *property.texEnv;
    env.SetOffset(x, y);
    if (property.scaleOffsetValue != nullptr) {
        property.scaleOffsetValue->z = env.GetOffsetX();
        property.scaleOffsetValue->w = env.GetOffsetY();
    }
}

// Components 0 and 1 are the scale, 2 and 3 the offset. The TexEnv gets the plain value, while the
// vector gets scale components multiplied by the texture's scale: with a texture scale of 0.5, a
// value of 3 is stored as 1.5 for component 0 but as 3 for component 2.
void PropertySheet::SetTextureScaleOffsetComponent(FastPropertyName name, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    TextureProperty& property = GetOrCreateTextureProperty(name);
    TexEnv& env = *property.texEnv;
    env.SetMatrixEntry(component, value);
    if (property.scaleOffsetValue == nullptr)
        return;
    const float texelScale[2] = {env.GetTextureScaleX(), env.GetTextureScaleY()};
    (*property.scaleOffsetValue)[component] = component < 2 ? value * texelScale[component] : value;
}

// ---- Lookups ----

const float* PropertySheet::FindFloatForProgram(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name,
                                                int32_t& source)
{
    if (name == -1) {
        source = kPropertySourceNoName;
        return &kDefaultFloat;
    }
    // A built-in ID does not reach the sheets, so a value stored in a sheet under such an ID is
    // not read here. The float returned is the x of a built-in vector.
    if (IsBuiltinName(name)) {
        source = kPropertySourceBuiltin;
        return &Builtins().GetVectorParam(ClampedIndex(name, kBuiltinVectorCount)).x;
    }
    return FindInSheetOrFallback(
        sheet, fallback, [name](const PropertySheet* in) { return FindIn(in, &PropertySheet::GetFloatsMap, name); },
        &kDefaultFloat, source);
}

const Vector4f* PropertySheet::FindVectorForProgram(const PropertySheet* sheet, const PropertySheet* fallback,
                                                    int32_t name, int32_t& source)
{
    if (name == -1) {
        source = kPropertySourceNoName;
        return &kDefaultVector;
    }
    if (IsBuiltinName(name)) {
        source = kPropertySourceBuiltin;
        return &Builtins().GetVectorParam(ClampedIndex(name, kBuiltinVectorCount));
    }
    // Uses the sorted index rather than the map, which the other value lookups search.
    return FindInSheetOrFallback(
        sheet, fallback, [name](const PropertySheet* in) { return in != nullptr ? in->FindVector(name) : nullptr; },
        &kDefaultVector, source);
}

const Matrix4x4f* PropertySheet::FindMatrixForProgram(const PropertySheet* sheet, const PropertySheet* fallback,
                                                      int32_t name, int32_t& source)
{
    // A missing matrix reads as identity, not as zeros, so transforming by it changes nothing.
    if (name == -1) {
        source = kPropertySourceNoName;
        return &IdentityMatrix();
    }
    if (IsBuiltinName(name)) {
        source = kPropertySourceBuiltin;
        return &Builtins().GetMatrixParam(ClampedIndex(name, kBuiltinMatrixCount));
    }
    return FindInSheetOrFallback(
        sheet, fallback, [name](const PropertySheet* in) { return FindIn(in, &PropertySheet::GetMatricesMap, name); },
        &IdentityMatrix(), source);
}

const uint64_t* PropertySheet::FindBufferForProgram(const PropertySheet* sheet, const PropertySheet* fallback,
                                                    int32_t name, int32_t& source)
{
    if (name == -1) {
        source = kPropertySourceNoName;
        return &kNullBuffer;
    }
    // A null buffer counts as no value.
    auto find = [name](const PropertySheet* in) -> const uint64_t* {
        const uint64_t* value = FindIn(in, &PropertySheet::GetBuffersMap, name);
        return value != nullptr && *value != 0 ? value : nullptr;
    };
    // With handle 0 in the sheet and 42 in the fallback, the result is 42 and the source is the
    // fallback.
    return FindInSheetOrFallback(sheet, fallback, find, &kNullBuffer, source);
}

// Picks the first TexEnv usable for the dimension: the built-in of that name, the sheet's own, the
// default texture named by the sheet's own, the fallback's, and last the general default for the
// dimension.
TexEnv* PropertySheet::FindForProgram(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name,
                                      int32_t dimension, int32_t& source)
{
    const FastPropertyName property(name);
    if (property.IsBuiltinTexture() && property.BuiltinIndex() < kBuiltinTextureCount) {
        TexEnv* env = Builtins().GetTexEnvParam(property.BuiltinIndex());
        if (env->IsUsableFor(dimension)) {
            source = kPropertySourceBuiltin;
            return env;
        }
        // A sheet may still override a built-in texture.
    }
    if (const TextureProperty* own = FindIn(sheet, &PropertySheet::GetTexEnvsMap, name);
        own != nullptr && own->texEnv != nullptr) {
        if (own->texEnv->IsUsableFor(dimension)) {
            source = kPropertySourceSheet;
            return own->texEnv;
        }
        // The sheet has this property but its texture does not fit. Its default is tried next:
        // with a default of "white", that is built-in texture 0, provided it is usable for the
        // dimension.
        const FastPropertyName defaultName(own->texEnv->GetDefaultTextureName());
        if (defaultName.IsBuiltinTexture() && defaultName.BuiltinIndex() < kBuiltinTextureCount) {
            TexEnv* env = Builtins().GetTexEnvParam(defaultName.BuiltinIndex());
            if (env->IsUsableFor(dimension)) {
                source = kPropertySourceBuiltin;
                return env;
            }
        } else if (defaultName.IsValid()) {
            // A default that is not built in is sought in the fallback alone, and its own default
            // is not followed, so the search cannot go round in circles.
            const TextureProperty* named = FindIn(fallback, &PropertySheet::GetTexEnvsMap, defaultName.index);
            if (named != nullptr && named->texEnv != nullptr && named->texEnv->IsUsableFor(dimension)) {
                source = kPropertySourceFallback;
                return named->texEnv;
            }
        }
    }
    // Also reached when the sheet has the property but neither its texture nor its default fits.
    if (const TextureProperty* global = FindIn(fallback, &PropertySheet::GetTexEnvsMap, name);
        global != nullptr && global->texEnv != nullptr && global->texEnv->IsUsableFor(dimension)) {
        source = kPropertySourceFallback;
        return global->texEnv;
    }
    source = kPropertySourceDefault;
    return GetDefaultTexEnv(dimension);
}

TexEnv* PropertySheet::FindTextureForProgram(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name,
                                             int32_t& source)
{
    return FindForProgram(sheet, fallback, name, kTexEnvDimAny, source);
}

int32_t PropertySheet::FindTextureDimension(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name)
{
    const FastPropertyName property(name);
    // Unlike in FindForProgram, a sheet cannot override a built-in texture here.
    if (property.IsBuiltinTexture())
        return property.BuiltinIndex() < kBuiltinTextureCount
                   ? Builtins().GetTexEnvParam(property.BuiltinIndex())->GetTextureDimension()
                   : -1;
    // The first TexEnv found answers whatever it holds, so a sheet's entry hides the fallback's;
    // -1 means that neither has one.
    for (const PropertySheet* candidate : {sheet, fallback}) {
        const TextureProperty* found = FindIn(candidate, &PropertySheet::GetTexEnvsMap, name);
        if (found != nullptr && found->texEnv != nullptr)
            return found->texEnv->GetTextureDimension();
    }
    return -1;
}

// ---- Global record ----

GlobalProperties* GetGlobalProperties() { return s_GlobalProperties; }

void CreateGlobalProperties()
{
    // A second call keeps the existing record, so pointers to it stay valid.
    if (s_GlobalProperties == nullptr)
        s_GlobalProperties = VexilNew<GlobalProperties>(kMemShader);
}

void DestroyGlobalProperties()
{
    VexilDelete(s_GlobalProperties, kMemShader);
    // Cleared so that callers do not get a dangling pointer and a later CreateGlobalProperties
    // builds a new record.
    s_GlobalProperties = nullptr;
}

}  // namespace Tessary
