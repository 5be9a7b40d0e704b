/*
 * Links the assemblies of a batch of procedural materials into one binary and opens a generator on
 * it, which the materials share by reference count. For each material the UIDs are reset, the
 * assembly is pushed and the outputs are shuffled; then the outputs are selected, the batch is
 * linked and the inputs are found again in the generator by UID. The linker reports changed UIDs
 * to a callback that finds its material through a file-wide pointer, so two batches cannot be
 * packed at once. A failing material is flagged and left out, while a failing batch step breaks
 * each material still in it.
 */
#include "Runtime/Procedural/ProceduralLinking.h"

#include "Platform/TextureKit/TextureKit.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"

#include <cstring>
#include <new>

namespace {

// The kit's bytes live under the texture label.
constexpr MemoryLabel kKitLabel = kMemTexture;
constexpr size_t kKitAlignment = 32;

// The linker callback receives only UIDs, so this tells it whose outputs and inputs to update. It
// is null outside the material loop of PackTextureKits, and the callback then does nothing.
ProceduralMaterial* gMaterialBeingPacked = nullptr;

// An empty block still gets one byte, so a null result can only mean that the allocation failed.
void* CopyBytes(const void* bytes, uint32_t size)
{
    void* copy = MallocWithLabel(size == 0 ? 1 : size, kKitAlignment, kKitLabel);
    if (copy != nullptr && size != 0)
        std::memcpy(copy, bytes, size);
    return copy;
}

// The two inputs that may be fixed as constants before the link, and may therefore be absent from
// the generator afterwards.
bool IsSizeOrSeed(const std::string& name) { return name == "$outputsize" || name == "$randomseed"; }

// PackTextureKits passes over materials with this flag, so a broken one is not tried again while
// the flag stays set.
void Break(ProceduralMaterial* material) { material->SetFlag(kProceduralBroken, true); }

void BreakAll(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        Break(material);
}

// Handles and contexts of one batch, released on every way out.
struct Linker {
    TextureKitLinkerContext* context = nullptr;
    TextureKitLinkerHandle* handle = nullptr;
    // The handle goes before the context it was created from. Either may be null after an Open
    // that failed halfway.
    ~Linker()
    {
        if (handle != nullptr)
            textureKitLinkerHandleRelease(handle);
        if (context != nullptr)
            textureKitLinkerContextRelease(context);
    }
    bool Open(bool withCallback)
    {
        // A failed create resets its pointer to null, so that the destructor does not release
        // something that was never created. A context that was created before a later step failed
        // is left to the destructor.
        if (textureKitLinkerContextCreate(&context, kTextureKitApiVersion, 19) != 0) {
            context = nullptr;
            return false;
        }
        if (withCallback &&
            textureKitLinkerContextSetCallback(context, kTextureKitCallbackUIDChanged, &OnLinkerUIDChanged) != 0)
            return false;
        if (textureKitLinkerHandleCreate(&handle, context) != 0) {
            handle = nullptr;
            return false;
        }
        return true;
    }
    void Close()
    {
        this->~Linker();
        handle = nullptr;
        context = nullptr;
    }
};

// Fills the inputs' graph UIDs from a link of the bare assembly; false when a linker step fails.
bool FillInputIdentifiers(ProceduralMaterial& material, const std::vector<uint8_t>& assembly)
{
    // A separate linker without the callback: this trial link must not add to the batch's linker
    // or report UID changes to the material being packed.
    Linker temporary;
    if (!temporary.Open(false))
        return false;
    if (textureKitLinkerHandlePushAssemblyMemory(temporary.handle, assembly.data(), uint32_t(assembly.size())) != 0)
        return false;
    const void* bytes = nullptr;
    uint32_t size = 0;
    if (textureKitLinkerHandleLink(temporary.handle, &bytes, &size) != 0)
        return false;
    TextureKitHandle* generator = nullptr;
    if (textureKitHandleInit(&generator, GetTextureKitEngineContext(), bytes, size, nullptr) == 0) {
        // The index is still a position in the material's own assembly here. PackTextureKits later
        // replaces it with the position in the linked binary, and the UID stored now is what
        // connects the two.
        for (TextureKitInput& input : material.GetInputs()) {
            TextureKitInputDescriptor descriptor{};
            if (textureKitHandleGetInputDesc(generator, int32_t(input.internalIndex), &descriptor) == 0)
                input.internalIdentifier = descriptor.uid;
        }
        // Released before `temporary` goes out of scope, because the generator was opened on bytes
        // which that linker returned.
        textureKitHandleRelease(generator);
    }
    return true;
}

// The index of the kit input whose UID is the given one, or all ones.
UInt32 FindInputIndex(TextureKitHandle* generator, UInt32 uid)
{
    TextureKitInputDescriptor descriptor{};
    // The kit has no lookup by UID here, so the inputs are walked until it refuses an index. A UID
    // that is not found gives 0xFFFFFFFF, which callers must test before using the result as an
    // index.
    for (int32_t i = 0; textureKitHandleGetInputDesc(generator, i, &descriptor) == 0; ++i)
        if (descriptor.uid == uid)
            return UInt32(i);
    return 0xFFFFFFFFu;
}

}  // namespace

// ---- Package ----

TextureKitArchive::TextureKitArchive(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

// The package owns the saved copies. A generator opened on them only borrows the bytes and must be
// gone before the package is.
TextureKitArchive::~TextureKitArchive()
{
    for (auto& [name, stored] : m_LinkedData)
        FreeWithLabel(stored.bytes, kKitLabel);
}

const void* TextureKitArchive::GetLinkedData(const std::string& name) const
{
    const auto found = m_LinkedData.find(name);
    return found != m_LinkedData.end() ? found->second.bytes : nullptr;
}

// Zero stands for a missing name as well as an empty block; HasLinkedData tells them apart.
uint32_t TextureKitArchive::GetLinkedDataSize(const std::string& name) const
{
    const auto found = m_LinkedData.find(name);
    return found != m_LinkedData.end() ? found->second.size : 0;
}

bool TextureKitArchive::SaveLinkedData(const std::string& name, const void* bytes, uint32_t size)
{
    // Existing data is never replaced: a generator may still be reading those bytes, and
    // overwriting the entry would lose the only pointer for freeing them.
    if (HasLinkedData(name)) {
        VEXIL_WARNING("Trying to save linked texture kit data to a package that already has it");
        return false;
    }
    void* copy = CopyBytes(bytes, size);
    if (copy == nullptr) {
        VEXIL_WARNING("Could not allocate memory for a TextureKit package linked data");
        return false;
    }
    m_LinkedData[name] = {copy, size};
    return true;
}

template <class TransferFunction>
void TextureKitArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TextureKitArchive, TextureKitArchive::kClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(TextureKitArchive)

// ---- Linking ----

void* GetTextureKitEngineContext() { return nullptr; }

// Only for blocks made by CopyBytes, which allocates under the same label.
void FreeLinkedBytes(void* bytes) { FreeWithLabel(bytes, kKitLabel); }

// Kind 0 reports an output and kind 1 an input. Matching is done on the graph UID or the stored
// identifier, which stay the same, so a material can be packed again after its current UIDs have
// changed.
void OnLinkerUIDChanged(TextureKitLinkerHandle*, int32_t kind, uint32_t oldUID, uint32_t newUID)
{
    ProceduralMaterial* material = gMaterialBeingPacked;
    if (material == nullptr)
        return;
    if (kind == 0) {
        for (ProceduralTexture* output : material->GetOutputs()) {
            if (output == nullptr)
                continue;
            if (output->GetGraphUID() == oldUID)
                output->SetCurrentUID(newUID);
            // The upper half holds the graph UID of the alpha source and the lower half its
            // current UID. With old UID 0xA and new UID 0x1F, 0x0000000A0000000A becomes
            // 0x0000000A0000001F. The loop goes on after a match, since several outputs may take
            // their alpha from the same one.
            if (uint32_t(output->GetAlphaSourceUID() >> 32) == oldUID)
                output->SetAlphaSourceUID((output->GetAlphaSourceUID() & ~0xFFFFFFFFull) | newUID);
        }
    } else if (kind == 1) {
        for (TextureKitInput& input : material->GetInputs()) {
            if (input.internalIdentifier == oldUID) {
                input.linkedUID = newUID;
                break;
            }
        }
    }
}

// Creates a shuffled output for each texture, choosing which source channel feeds each target
// channel. It stops at the first kit error and returns its code; textures handled before that keep
// their new UIDs, so the caller has to give up the whole material.
int32_t ShuffleOutputs(TextureKitLinkerHandle* linker, const std::vector<ProceduralTexture*>& outputs,
                       std::vector<TextureKitInput>& inputs)
{
    for (ProceduralTexture* texture : outputs) {
        if (texture == nullptr)
            continue;
        texture->SetSelectionUID(texture->GetCurrentUID());
        const uint32_t u = texture->GetCurrentUID();
        TextureKitChannelDescriptor d{};
        // Fills one target channel: the output to read, the channel in it, and a pair of levels.
        // The pair 0, 1 is used for channels kept as they are and 1, 0 for reversed ones.
        auto set = [&d](int channel, uint32_t uid, uint32_t source, float first, float second) {
            d.channels[channel] = {uid, source, first, second};
        };
        // Formats 3 and 4 take all four channels from the texture itself and ignore its alpha
        // source. Both reverse source channel 1; format 3 repeats it in the first three targets
        // and puts source channel 0 in the last.
        if (texture->GetLightmapFormat() == 3) {
            for (int c = 0; c < 3; ++c)
                set(c, u, 1, 1.0f, 0.0f);
            set(3, u, 0, 0.0f, 1.0f);
            d.levelsUsed = 1;
        } else if (texture->GetLightmapFormat() == 4) {
            set(0, u, 0, 0.0f, 1.0f);
            set(1, u, 1, 1.0f, 0.0f);
            set(2, u, 2, 0.0f, 1.0f);
            set(3, u, 3, 0.0f, 1.0f);
            d.levelsUsed = 1;
        } else {
            // The lower half is the alpha source's current UID. Without an alpha source, or with a
            // zero there, the texture supplies its own alpha. A grayscale source is read from
            // channel 0, any other from channel 3.
            const uint32_t alphaLow = uint32_t(texture->GetAlphaSourceUID());
            const uint32_t a = texture->GetAlphaSource() != 0 && alphaLow != 0 ? alphaLow : u;
            const uint32_t c = texture->IsAlphaSourceGrayscale() ? 0 : 3;
            for (uint32_t channel = 0; channel < 3; ++channel)
                set(int(channel), u, channel, 0.0f, 0.0f);
            set(3, a, c, 0.0f, 0.0f);
            // The levels flag covers the whole descriptor, so turning it on for the alpha means
            // that the colour channels need the pair 0, 1 in place of 0, 0.
            if (texture->IsAlphaSourceInverted()) {
                for (int channel = 0; channel < 3; ++channel)
                    set(channel, d.channels[channel].sourceUID, d.channels[channel].sourceChannel, 0.0f, 1.0f);
                set(3, a, c, 1.0f, 0.0f);
                d.levelsUsed = 1;
            }
        }
        // This format stores alpha first, so R, G, B, A becomes A, R, G, B. The channels are
        // copied beforehand because the assignments overwrite one another's sources.
        if (texture->GetTextureFormat() == kTexFormatARGB32) {
            const TextureKitChannel rgba[4] = {d.channels[0], d.channels[1], d.channels[2], d.channels[3]};
            d.channels[0] = rgba[3];
            d.channels[1] = rgba[0];
            d.channels[2] = rgba[1];
            d.channels[3] = rgba[2];
        }
        // Formats without a case below are passed to the kit as 0.
        int32_t formatCode = 0;
        switch (texture->GetTextureFormat()) {
        case kTexFormatDXT1:
            formatCode = 1;
            break;
        case kTexFormatDXT5:
            formatCode = 17;
            break;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            formatCode = 7;
            break;
        case kTexFormatETC_RGB4:
            formatCode = 11;
            break;
        default:
            break;
        }
        uint32_t created = 0;
        const int32_t result = textureKitLinkerHandleCreateShuffledOutput(
            linker, &created, formatCode, texture->GetMipmapCount(), kTextureKitShuffleMode, &d);
        if (result != 0)
            return result;
        // From here on the current UID names the shuffled output and no longer the one from the
        // graph.
        texture->SetCurrentUID(created);
        // A texture that borrows its alpha depends on whatever changes the alpha source. Each
        // input listed as altering that source therefore gets this texture added to its set as
        // well.
        if (texture->GetAlphaSource() != 0) {
            const uint32_t alphaGraph = uint32_t(texture->GetAlphaSourceUID() >> 32);
            for (TextureKitInput& input : inputs)
                if (input.alteredTexturesUID.count(alphaGraph) != 0)
                    input.alteredTexturesUID.insert(texture->GetGraphUID());
        }
    }
    return 0;
}

// The material pointers must not be null, though a material's package and its outputs may be. An
// empty batch returns before a linker is opened.
void PackTextureKits(const std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    Linker linker;
    if (!linker.Open(true)) {
        VEXIL_ERROR("Failed to initialize texture kit linker");
        BreakAll(materials);
        return;
    }

    std::vector<ProceduralMaterial*> selected;
    for (ProceduralMaterial* material : materials) {
        // These are passed over without a new error and get no linked data.
        if (material->IsFlagSet(kProceduralBroken) || material->GetLoadingBehavior() == 3)
            continue;
        TextureKitArchive* package = material->GetPackage();
        if (package == nullptr) {
            Break(material);
            continue;
        }
        // Set before the push and the shuffling, so that UID changes reported during them reach
        // the right material.
        gMaterialBeingPacked = material;
        const std::vector<uint8_t>& assembly = package->GetAssembly();
        // An earlier pack left the UIDs of its shuffled outputs here, and those mean nothing to a
        // new linker.
        for (ProceduralTexture* output : material->GetOutputs())
            if (output != nullptr)
                output->SetCurrentUID(output->GetGraphUID());
        std::vector<TextureKitInput>& inputs = material->GetInputs();
        // The first input stands for all of them: the identifiers are filled in together, so a
        // zero there means that this has not been done yet.
        if (!inputs.empty() && inputs.front().internalIdentifier == 0 && !FillInputIdentifiers(*material, assembly)) {
            VEXIL_ERROR_OBJECT("Failed to initialize texture kit linker", material->GetInstanceID());
            Break(material);
            continue;
        }
        // The value to use when the linker reports no change. It must be set before the push, or
        // it would overwrite what the callback stored.
        for (TextureKitInput& input : inputs)
            input.linkedUID = input.internalIdentifier;
        // Copies the graph UID from the upper half over the lower one, so 0x0000000A0000001F goes
        // back to 0x0000000A0000000A. This too has to come before the callback can run.
        for (ProceduralTexture* output : material->GetOutputs())
            if (output != nullptr)
                output->SetAlphaSourceUID((output->GetAlphaSourceUID() & ~0xFFFFFFFFull) |
                                          (output->GetAlphaSourceUID() >> 32));

        // Materials with different prototype names share one push of their package, while a
        // repeated name pushes it again. For the names A, B, A in one package, the first and the
        // third material push.
        if (!package->m_Pushed || package->m_PushedNames.count(material->GetPrototypeName()) != 0) {
            if (textureKitLinkerHandlePushAssemblyMemory(linker.handle, assembly.data(), uint32_t(assembly.size())) !=
                0) {
                VEXIL_ERROR_OBJECT("Failed to pack texture kit (textureKitLinkerHandlePushAssemblyMemory)",
                                   material->GetInstanceID());
                Break(material);
                continue;
            }
            package->m_Pushed = true;
        }
        package->m_PushedNames.insert(material->GetPrototypeName());

        // The assembly stays in the linker after a failure here, but the material does not reach
        // `selected`, so its outputs are not selected for the link.
        if (const int32_t r = ShuffleOutputs(linker.handle, material->GetOutputs(), inputs); r != 0) {
            VEXIL_ERROR(FormatString("Failed to pack texture kit (ShuffleOutputs, %d)", r).c_str());
            Break(material);
            continue;
        }
        // Size and seed become constants of the linked binary, so the generator may no longer list
        // them as inputs; the check after the link allows for that. A refused constant ends this
        // loop without breaking the material.
        if (material->IsFlagSet(kProceduralRelinkOnSizeOrSeed)) {
            for (const TextureKitInput& input : inputs) {
                if (!IsSizeOrSeed(input.name))
                    continue;
                if (textureKitLinkerHandleSetConstantInput(
                        linker.handle, input.linkedUID, int32_t(input.value.scalar[0]), int32_t(input.value.scalar[1]),
                        int32_t(input.value.scalar[2]), int32_t(input.value.scalar[3])) != 0)
                    break;
            }
        }
        selected.push_back(material);
    }
    gMaterialBeingPacked = nullptr;

    // The marks describe what was pushed to this linker only. If they were left set, the next
    // batch would skip the push and link without the assembly. The whole batch is walked, not just
    // `selected`, because a material can fail after its package was pushed.
    auto clearPushed = [&materials] {
        for (ProceduralMaterial* material : materials) {
            if (TextureKitArchive* package = material->GetPackage()) {
                package->m_Pushed = false;
                package->m_PushedNames.clear();
            }
        }
    };

    // The selection is emptied first, so that only the outputs named below are part of the link.
    if (!selected.empty() && textureKitLinkerHandleSelectOutputs(linker.handle, kTextureKitSelectClear, 0) != 0) {
        VEXIL_ERROR("Failed to pack texture kit packages (textureKitLinkerHandleSelectOutputs)");
        BreakAll(selected);
        clearPushed();
        return;
    }
    // Runs backwards so that erasing entry i does not shift the entries still to be visited. The
    // inner loop ends right after the erase, since the material is out of the batch.
    for (size_t i = selected.size(); i-- > 0;) {
        ProceduralMaterial* material = selected[i];
        for (ProceduralTexture* output : material->GetOutputs()) {
            if (output == nullptr)
                continue;
            if (const int32_t f =
                    textureKitLinkerHandleSelectOutputs(linker.handle, kTextureKitSelectOne, output->GetSelectionUID());
                f != 0) {
                VEXIL_ERROR(
                    FormatString("Failed to pack texture kit (TextureKit_Linker_Select_Select, %d)", f).c_str());
                Break(material);
                selected.erase(selected.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    if (selected.empty()) {
        clearPushed();
        return;
    }

    ProceduralLinkedData* record = new (std::nothrow) ProceduralLinkedData();
    if (record == nullptr) {
        VEXIL_ERROR("Could not allocate memory for TextureKit data (PackTextureKits)");
        BreakAll(selected);
        clearPushed();
        return;
    }
    bool recordOwnsBytes = false;
    // The generator is released before the bytes it was opened on. The bytes are freed only if
    // they are a private copy; otherwise they belong to the package.
    auto releaseRecord = [&] {
        if (record->handle != nullptr)
            textureKitHandleRelease(record->handle);
        if (recordOwnsBytes)
            FreeLinkedBytes(record->bytes);
        delete record;
    };

    ProceduralMaterial* first = selected.front();
    TextureKitArchive* firstPackage = first->GetPackage();
    // Only a clone packed alone can use the saved link, because the link of a larger batch also
    // holds the other materials.
    const bool singleClone = selected.size() == 1 && first->IsFlagSet(kProceduralClone);
    const void* linked = nullptr;
    uint32_t size = 0;
    // When the data is already saved the link is skipped, and `linked` and `size` stay null and
    // zero.
    if (!(singleClone && firstPackage->HasLinkedData(first->GetPrototypeName()))) {
        if (textureKitLinkerHandleLink(linker.handle, &linked, &size) != 0) {
            VEXIL_ERROR_OBJECT("Failed to pack texture kit packages (textureKitLinkerHandleLink)",
                               first->GetInstanceID());
            BreakAll(selected);
            clearPushed();
            releaseRecord();
            return;
        }
    }
    bool privateCopy = !singleClone;
    // Three outcomes: data saved earlier is borrowed from the package, a new link is saved and
    // then borrowed in the same way, and a failed save falls back to a private copy. In that last
    // case the link has run, so `linked` is set.
    if (singleClone) {
        if (!firstPackage->HasLinkedData(first->GetPrototypeName()) &&
            !firstPackage->SaveLinkedData(first->GetPrototypeName(), linked, size)) {
            VEXIL_WARNING(FormatString("Failed to save TKBIN data for material %s", first->GetName()).c_str());
            privateCopy = true;
        } else {
            // The kit checks the bytes it is given: a skipped link hands on the stored size.
            record->bytes = const_cast<void*>(firstPackage->GetLinkedData(first->GetPrototypeName()));
            size = firstPackage->GetLinkedDataSize(first->GetPrototypeName());
        }
    }
    if (privateCopy) {
        record->bytes = CopyBytes(linked, size);
        if (record->bytes == nullptr) {
            VEXIL_ERROR("Could not allocate memory for TextureKit linked data");
            BreakAll(selected);
            clearPushed();
            releaseRecord();
            return;
        }
        recordOwnsBytes = true;
    }
    clearPushed();
    // Nothing reads `linked` after this point; the record has a private copy or the package's one.
    linker.Close();

    // The null handle keeps releaseRecord from releasing a generator that was not opened.
    if (textureKitHandleInit(&record->handle, GetTextureKitEngineContext(), record->bytes, size, nullptr) != 0) {
        record->handle = nullptr;
        VEXIL_ERROR_OBJECT("Failed to pack texture kit packages (textureKitHandleInit)", first->GetInstanceID());
        BreakAll(selected);
        releaseRecord();
        return;
    }
    for (ProceduralMaterial* material : selected) {
        bool ok = true;
        for (TextureKitInput& input : material->GetInputs()) {
            // The linked binary may hold inputs of several materials, so positions from a single
            // assembly no longer apply and each input is looked up by its linked UID.
            input.internalIndex = FindInputIndex(record->handle, input.linkedUID);
            // A missing input breaks the material unless it is a size or seed that may have been
            // fixed as a constant. Such an input keeps the index 0xFFFFFFFF.
            if (input.internalIndex == 0xFFFFFFFFu &&
                !(material->IsFlagSet(kProceduralRelinkOnSizeOrSeed) && IsSizeOrSeed(input.name)))
                ok = false;
        }
        if (!ok) {
            VEXIL_ERROR_OBJECT("Failed to pack texture kit packages (TextureKitInputDesc)", material->GetInstanceID());
            Break(material);
            continue;
        }
        // One reference for each material that takes the record. If one of three selected
        // materials lacks an input, the count ends at 2.
        ++record->references;
        material->SetLinkedData(record);
    }
    // No material took the record, so nobody else would free it.
    if (record->references == 0)
        releaseRecord();
}
