/*
 * Keeps a procedural material's inputs and outputs in step with the queue that generates its
 * textures. Loading turns the stored references into raw pointers and then submits the material;
 * later, an input change is either posted to the queue or stored directly in normalized form and
 * marked for the generator. The linked graph is reference-counted between materials, and dropping
 * it marks the inputs for resending. A clone begins with the original's texture references and
 * gets its own textures at its first rebuild. Cleanup leaves the queue before it releases the
 * linked graph.
 */
#include "Runtime/Procedural/ProceduralMaterial.h"

#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectFromCode.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Procedural/ProceduralLinking.h"
#include "Runtime/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Platform/TextureKit/TextureKit.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/PixelImage.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <cmath>
#include <cstring>
#include <set>

Mutex gProceduralInputMutex;

// Tells how many entries of TextureKitValue::scalar a type uses: type 2 uses three, type 8 two.
// Types 5 to 7 and values outside the table give 0, which makes the loops and byte compares in
// SetInputValue do nothing.
int TextureKitComponentCount(SInt32 internalType)
{
    static const int kCounts[11] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
    return internalType >= 0 && internalType <= 10 ? kCounts[internalType] : 0;
}

// Agrees with the count table: type 4 has one component, 8 to 10 have two to four. Integer values
// are still stored as floats.
bool TextureKitIsIntegerType(SInt32 internalType)
{
    return internalType == 4 || (internalType >= 8 && internalType <= 10);
}

// Without a queue the generation stays 0.
ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        m_Generation = queue->GetGeneration();
}

// Linked data is not dropped here but in MainThreadCleanup, which therefore has to run first.
ProceduralMaterial::~ProceduralMaterial() { FreeImageInputs(); }

// The first match wins. The pointer goes into m_Inputs and is invalid once that vector is resized.
TextureKitInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (TextureKitInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

// Works on a copy of the value, brings it into the input's range, and marks the input only after
// that, so the comparison is between normalized values. An unknown name is ignored.
void ProceduralMaterial::SetInputValue(const std::string& name, const TextureKitValue& value)
{
    AutoLock lock(gProceduralInputMutex);
    TextureKitInput* input = FindInput(name);
    if (input == nullptr)
        return;
    TextureKitValue stored = value;
    bool marked = false;
    // An enum takes only listed values. With items 1, 2 and 4, an incoming 2.9 is cut to 2 and
    // kept, while 3.5 is cut to 3, is not listed, and becomes the first item, 1. An enum without
    // items is handled as a plain number below.
    if (input->type == kTextureKitInputEnum && !input->enumValues.empty()) {
        const SInt32 wanted = SInt32(std::trunc(stored.scalar[0]));
        bool known = false;
        for (const TextureKitEnumItem& item : input->enumValues)
            known = known || item.value == wanted;
        stored.scalar[0] = float(known ? wanted : input->enumValues.front().value);
    } else {
        const int count = TextureKitComponentCount(input->internalType);
        const bool integer = TextureKitIsIntegerType(input->internalType);
        for (int i = 0; i < count; ++i) {
            float& c = stored.scalar[i];
            if (integer) {
                SInt32 rounded = SInt32(c + 0.5f);
                // Clamping comes after rounding and uses limits cut to whole numbers, so the
                // result stays whole: 7.6 with a maximum of 7.5 rounds to 8 and is then held to 7.
                if ((input->flags & kTextureKitInputClamp) != 0) {
                    const SInt32 low = SInt32(input->minimum), high = SInt32(input->maximum);
                    rounded = rounded < low ? low : (rounded > high ? high : rounded);
                }
                c = float(rounded);
            } else if ((input->flags & kTextureKitInputClamp) != 0) {
                c = c < input->minimum ? input->minimum : (c > input->maximum ? input->maximum : c);
            }
        }
    }
    // A texture input counts as changed on every call, even when the same instance ID is set
    // again.
    if (input->type == kTextureKitInputTexture) {
        input->value.texture = stored.texture;
        marked = true;
    } else {
        const size_t bytes = size_t(TextureKitComponentCount(input->internalType)) * sizeof(float);
        // Compares and copies just the components in use, 12 bytes for a three-component type, so
        // extra values from the caller neither mark the input nor get stored.
        if (std::memcmp(input->value.scalar, stored.scalar, bytes) != 0) {
            std::memcpy(input->value.scalar, stored.scalar, bytes);
            marked = true;
        }
    }
    if (marked) {
        input->flags |= kTextureKitInputValueChanged;
        if (m_LoadingBehavior == 4 || m_LoadingBehavior == 5)
            m_Flags |= kProceduralInputsChanged;
    }
    // Clearing the flag first makes this a single relink until someone sets the flag again. The
    // old linked data is let go before packing, and the input mutex is still held throughout.
    if ((m_Flags & kProceduralRelinkOnSizeOrSeed) != 0 && (name == "$outputsize" || name == "$randomseed")) {
        m_Flags &= ~UInt32(kProceduralRelinkOnSizeOrSeed);
        ReleaseLinkedData();
        std::vector<ProceduralMaterial*> batch{this};
        PackTextureKits(batch);
    }
}

// Passes the value on as given; normalizing is done in SetInputValue. m_Inputs is not changed
// here, and without a queue the value is dropped.
void ProceduralMaterial::PostInputValue(const std::string& name, float x, float y, float z, float w)
{
    AutoLock lock(gProceduralInputMutex);
    if (FindInput(name) == nullptr)
        return;
    TextureKitValue value;
    value.scalar[0] = x;
    value.scalar[1] = y;
    value.scalar[2] = z;
    value.scalar[3] = w;
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        queue->PostInputValue(*this, std::string(name), value);
}

// The rate is in milliseconds, and zero or less turns animation off. At the default 42, an update
// at 1.0 s is followed by the next one past 1.042 s.
void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // The first test catches a clock that went back: with a last time of 30 and a new time of 0,
    // the update runs at once instead of waiting for 30.042.
    if (m_LastAnimationTime > time || m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f < time) {
        m_LastAnimationTime = time;
        PostInputValue("$time", time, 0, 0, 0);
        RebuildTextures();
    }
}

void ProceduralMaterial::RebuildTextures()
{
    // Must come before the submit: a fresh clone still refers to the original's textures, and
    // generation would otherwise be requested for those.
    if ((m_Flags & kProceduralRecreateOutputs) != 0)
        RecreateOutputTextures();
    if (IsInPlayMode() && m_LoadingBehavior == 3)
        return;
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        queue->Submit(*this);
}

ProceduralMaterial* ProceduralMaterial::CreateFromCode(int awakeMode, MemoryLabel label)
{
    return CreateObjectOfClassFromCode<ProceduralMaterial>(awakeMode, label);
}

void ProceduralMaterial::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Fills m_Outputs, which the alpha upgrade walks, so this order matters.
    ResolveReferences();
    UpgradeAlphaSourceUIDs();
    ProceduralMaterialQueue* queue = GetProceduralMaterialQueue();
    // Behaviours 0 and 5 are not generated at load; RecreateOutputTextures marks the same two as
    // deferred.
    if (queue != nullptr && m_LoadingBehavior != 0 && m_LoadingBehavior != 5)
        queue->Submit(*this);
    if (queue != nullptr)
        queue->RegisterAnimated(*this);
}

void ProceduralMaterial::MainThreadCleanup()
{
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue()) {
        // The caller must hold the object mutex. It is given up while the queue removes the
        // material, so other threads may change objects in the meantime.
        UnlockObjectMutex();
        queue->RemoveMaterial(*this);
        LockObjectMutex();
    }
    // Outputs outliving the material must not reach it through their owner (their own clean-up asks the queue
    // to remove it).
    for (const PPtr<ProceduralTexture>& reference : m_Textures) {
        // Looked up by ID with a class check before the cast, so an output that is already gone is
        // skipped.
        Object* object = GetInstanceIDMap()->FindObject(reference.GetInstanceID());
        if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), Texture::kProceduralTextureClassID))
            static_cast<ProceduralTexture*>(object)->ForgetOwner(this);
    }
    // Follows the removal from the queue, so that the handle is not released while the queue still
    // knows the material.
    ReleaseLinkedData();
    Super::MainThreadCleanup();
}

// Sets the stored reference and the raw pointer together, since ResolveReferences later rebuilds
// the second from the first.
void ProceduralMaterial::SetPackage(TextureKitArchive* package)
{
    m_TextureKitPackage = PPtr<TextureKitArchive>(package);
    m_Package = package;
}

TextureKitHandle* ProceduralMaterial::GetKitHandle() const
{
    return m_LinkedData != nullptr ? m_LinkedData->handle : nullptr;
}

// The records have no destructor, so clearing the vector alone would leak their blocks. The label
// must match the one used for the allocation in ResolveReferences.
void ProceduralMaterial::FreeImageInputs()
{
    for (ProceduralImageInput& record : m_ImageInputs) {
        FreeWithLabel(record.workBlock, kMemTexture);
        delete record.converted;
        if (record.pixels != nullptr)
            FreeWithLabel(record.pixels, kMemTexture);
    }
    m_ImageInputs.clear();
}

// Stops at the first failure with the material marked Broken, leaving later references unresolved.
// It sets that flag but does not clear it.
void ProceduralMaterial::ResolveReferences()
{
    if (m_Textures.empty()) {
        m_Flags |= kProceduralBroken;
        return;
    }
    m_Package = m_TextureKitPackage;
    if (m_Package == nullptr) {
        m_TextureKitPackage = PPtr<TextureKitArchive>();
        // Behaviour 3 can go on without a package: in play mode it is not submitted for
        // generation, and ReloadAll uploads its outputs directly.
        if (m_LoadingBehavior != 3) {
            m_Flags |= kProceduralBroken;
            return;
        }
    }
    size_t imageIndex = 0;
    for (TextureKitInput& input : m_Inputs) {
        if (input.internalType != kTextureKitInternalImage)
            continue;
        // Records pair with image inputs by position: for inputs float, image, image, the images
        // get records 0 and 1. Later calls reuse them and only refresh the source.
        if (imageIndex == m_ImageInputs.size()) {
            ProceduralImageInput record;
            record.workBlock = MallocWithLabel(32, 16, kMemTexture);
            std::memset(record.workBlock, 0, 32);
            m_ImageInputs.push_back(record);
        }
        Texture2D* texture = PPtr<Texture2D>::FromInstanceID(input.value.texture);
        if (texture == nullptr)
            input.value.texture = 0;
        m_ImageInputs[imageIndex++].source = texture;
    }
    // New slots start null, and an early return below can leave them so, which is why users of
    // m_Outputs test for null.
    m_Outputs.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i) {
        ProceduralTexture* texture = m_Textures[i];
        m_Outputs[i] = texture;
        if (texture == nullptr) {
            m_Textures[i] = PPtr<ProceduralTexture>();
            m_Flags |= kProceduralBroken;
            return;
        }
        texture->SetTextureKitMaterial(this);
    }
}

// The upper 32 bits of an alpha source UID hold a graph UID. Where they are zero, the first output
// whose type matches supplies them: graph UID 7 with low half 3 gives 0x0000000700000003. Filled
// UIDs are skipped, so running this again changes nothing.
void ProceduralMaterial::UpgradeAlphaSourceUIDs()
{
    for (ProceduralTexture* output : m_Outputs) {
        if (output == nullptr || output->GetAlphaSource() == 0 || (output->GetAlphaSourceUID() >> 32) != 0)
            continue;
        for (ProceduralTexture* source : m_Outputs) {
            if (source != nullptr && source->GetType() == output->GetAlphaSource()) {
                output->SetAlphaSourceUID((uint64_t(source->GetGraphUID()) << 32) |
                                          (output->GetAlphaSourceUID() & 0xFFFFFFFFull));
                break;
            }
        }
    }
}

void ProceduralMaterial::RecreateOutputTextures()
{
    // Cleared even when the next test returns, so behaviour 3 in play mode keeps its current
    // textures.
    m_Flags &= ~UInt32(kProceduralRecreateOutputs);
    if (IsInPlayMode() && m_LoadingBehavior == 3)
        return;
    for (PPtr<ProceduralTexture>& reference : m_Textures) {
        ProceduralTexture* old = reference;
        ProceduralTexture* copy = old != nullptr ? ProceduralTexture::CloneFor(*old, this) : nullptr;
        reference = PPtr<ProceduralTexture>(copy);
    }
    // The new textures have received nothing yet, so every input is sent again, changed or not.
    for (TextureKitInput& input : m_Inputs)
        input.flags |= kTextureKitInputResend;
    // Emptied first so that no slot keeps an old texture if ResolveReferences stops early.
    m_Outputs.clear();
    ResolveReferences();
    if (m_LoadingBehavior == 0 || m_LoadingBehavior == 5)
        m_Flags |= kProceduralDeferred;
}

ProceduralMaterial* ProceduralMaterial::Clone()
{
    ProceduralMaterial* copy = CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (copy == nullptr)
        return nullptr;
    copy->m_TextureKitPackage = m_TextureKitPackage;
    copy->m_PrototypeName = m_PrototypeName;
    copy->m_Width = m_Width;
    copy->m_Height = m_Height;
    copy->m_Textures = m_Textures;
    copy->m_AnimationUpdateRate = m_AnimationUpdateRate;
    copy->m_Inputs = m_Inputs;
    copy->m_LoadingBehavior = m_LoadingBehavior;
    // Other flags carry over, Broken included. For example 0x1020 becomes 0x1088: the relink
    // request goes, recreate and clone are added. The linked data is not shared with the copy.
    copy->m_Flags = (m_Flags & ~UInt32(kProceduralRecreateOutputs | kProceduralRelinkOnSizeOrSeed | kProceduralClone)) |
                    kProceduralRecreateOutputs | kProceduralClone;
    copy->m_Outputs.clear();
    copy->ResolveReferences();
    return copy;
}

// The last reference frees the shared result; earlier ones just count down. The inputs are marked
// even if nothing was linked, because the next handle will not have their values.
void ProceduralMaterial::ReleaseLinkedData()
{
    if (m_LinkedData != nullptr && --m_LinkedData->references == 0) {
        if (m_LinkedData->handle != nullptr)
            textureKitHandleRelease(m_LinkedData->handle);
        if ((m_Flags & kProceduralClone) == 0)
            FreeLinkedBytes(m_LinkedData->bytes);
        delete m_LinkedData;
    }
    m_LinkedData = nullptr;
    for (TextureKitInput& input : m_Inputs)
        input.flags |= kTextureKitInputResend;
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    std::vector<Object*> objects;
    FindObjectsOfType(kClassID, &objects, false);
    if (objects.empty())
        return;
    ProceduralMaterialQueue* queue = GetProceduralMaterialQueue();
    // Generation must have ended before outputs are unloaded; the wait at the end lets the
    // submitted rebuilds finish before returning.
    if (queue != nullptr)
        queue->WaitUntilIdle();
    for (Object* object : objects) {
        ProceduralMaterial& material = *static_cast<ProceduralMaterial*>(object);
        // Decided per material: one output in an upload state other than baked or generated
        // cancels the reload for the whole material. Without unload, no states are checked.
        bool ok = reload;
        if (unload) {
            for (ProceduralTexture* output : material.m_Outputs) {
                if (output == nullptr)
                    continue;
                const int32_t state = output->GetUploadState();
                if (state == ProceduralTexture::kUploadBaked || state == ProceduralTexture::kUploadGenerated) {
                    output->ForgetUploadedSize();
                    output->UnloadFromGfxDevice(false);
                } else {
                    ok = false;
                }
            }
        }
        if (!ok)
            continue;
        // RebuildTextures would return early for this behaviour in play mode, so the outputs are
        // uploaded as they are.
        if (material.m_LoadingBehavior == 3) {
            for (ProceduralTexture* output : material.m_Outputs)
                if (output != nullptr)
                    output->UploadToGfxDevice();
        } else {
            material.RebuildTextures();
        }
    }
    if (queue != nullptr)
        queue->WaitUntilIdle();
}

void ProceduralMaterial::NameDefaultPrototype()
{
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}

namespace {

// Declared on the stored root; data of version 2 or lower kept one size for both sides.
constexpr SInt32 kProceduralMaterialVersion = 5;

template <class TransferFunction>
inline constexpr bool kIsReadKind = TransferFunction::kIsReading;

// A set of UIDs as files store it: a "set" array node, elements in ascending order.
struct StoredUIDSet {
    // Refers to the caller's set, so the wrapper must not outlive it.
    std::set<UInt32>& values;
    static const char* GetTypeString() { return "set"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // A type tree pass needs just the layout, so one dummy element stands for all. Remap
        // passes skip the set, as plain UIDs hold no object references.
        if constexpr (kIsTypeTreeKind<TransferFunction>) {
            transfer.EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), nullptr, 0);
            UInt32 element = 0;
            transfer.Transfer(element, CommonString(kCommonStringData));
            transfer.LeaveArray();
        } else if constexpr (!kIsRemapKind<TransferFunction>) {
            std::vector<UInt32> elements(values.begin(), values.end());
            transfer.TransferSTLArray(elements);
            if constexpr (kIsReadKind<TransferFunction>)
                values = std::set<UInt32>(elements.begin(), elements.end());
        }
    }
};

}  // namespace

template <class TransferFunction>
void TextureKitValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    // The texture is kept as a bare instance ID. Wrapping it in a PPtr lets the pass treat it as
    // an object reference, and the ID is copied back because a read or remap may change it.
    PPtr<Texture2D> reference = PPtr<Texture2D>::FromInstanceID(texture);
    transfer.Transfer(reference, "texture");
    texture = reference.GetInstanceID();
}

template <class TransferFunction>
void TextureKitEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(text, "text");
}

template <class TransferFunction>
void TextureKitInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(label, "label");
    transfer.Transfer(group, "group");
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(componentLabels, "componentLabels");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    StoredUIDSet altered{alteredTexturesUID};
    transfer.Transfer(altered, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
    // Whatever the file held, a freshly read input has not been sent yet, so Cleared is dropped
    // and Resend set.
    if constexpr (kIsReadKind<TransferFunction>)
        flags = (flags & ~UInt32(kTextureKitInputCleared | kTextureKitInputResend)) | kTextureKitInputResend;
}

// The order of these calls is the stored layout, so moving or inserting a field changes the data
// format.
template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(kProceduralMaterialVersion);
    NameDefaultPrototype();

    bool sizeRead = false;
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Old data has one size for both sides: 8 gives width 8 and height 8. If even that field
        // is absent, the current sizes stay.
        if (transfer.StoredVersionAtMost(2)) {
            SInt32 size = m_Width;
            transfer.Transfer(size, "m_MaximumSize");
            if (transfer.DidReadLastField())
                m_Width = m_Height = size;
            sizeRead = true;
        }
    }
    if (!sizeRead) {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
    }
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Data without this field gets mipmaps, whatever the object held before.
        if (!transfer.DidReadLastField())
            m_GenerateMipmaps = true;
    }
    // The bool takes a single byte, so padding is needed before the next field.
    transfer.AlignTo4();
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Flags, "m_Flags");
    // Has to precede the transfer of m_LoadingBehavior, so that a stored behaviour replaces this
    // fallback. Flags 0x5 give behaviour 1 and leave 0x4.
    if constexpr (kIsReadKind<TransferFunction>) {
        // Old data kept "load at start" as the first flag bit.
        m_LoadingBehavior = SInt32(m_Flags & kProceduralLegacyLoadAtStart);
        m_Flags &= ~UInt32(kProceduralLegacyLoadAtStart);
    }
    m_Flags &= ~UInt32(kProceduralInputsChanged);
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_TextureKitPackage, "m_TextureKitPackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    // Repeated because the read may have replaced the name with an empty one.
    NameDefaultPrototype();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
}

// The Transfer templates are defined in this source, so they are instantiated here, after their
// definitions.
VEXIL_IMPLEMENT_OBJECT_CLASS(ProceduralMaterial, ProceduralMaterial::kClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(ProceduralMaterial)
