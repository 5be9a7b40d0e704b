/*
 * Holds the input values of a procedural material and asks for its outputs to be generated.
 * PostInputValue hands a value to the queue, while SetInputValue adjusts and stores it, marks the
 * input as changed and may relink the material. UpdateAnimation posts the time and then calls
 * RebuildTextures, which submits the material. FindInput takes no lock itself; the two value
 * methods hold gProceduralInputMutex around it.
 */
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"

#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Textures/Procedural/ProceduralLinking.h"
#include "Runtime/Textures/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"

#include <cmath>
#include <cstring>

Mutex gProceduralInputMutex;

// Types 0 to 3 have 1 to 4 components, type 4 has one integer and types 8 to 10 have 2 to 4
// integers; 5 to 7 and values outside the table give 0.
int TextureKitComponentCount(SInt32 internalType)
{
    static const int kCounts[11] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
    return internalType >= 0 && internalType <= 10 ? kCounts[internalType] : 0;
}

bool TextureKitIsIntegerType(SInt32 internalType) { return internalType == 4 || (internalType >= 8 && internalType <= 10); }

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        m_Generation = queue->GetGeneration();
}

ProceduralMaterial::~ProceduralMaterial() { FreeImageInputs(); }

TextureKitInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (TextureKitInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

void ProceduralMaterial::SetInputValue(const std::string& name, const TextureKitValue& value)
{
    AutoLock lock(gProceduralInputMutex);
    TextureKitInput* input = FindInput(name);
    if (input == nullptr)
        return;
    TextureKitValue stored = value;
    bool marked = false;
    if (input->type == kTextureKitInputEnum && !input->enumValues.empty()) {
        // An enum stores one of its listed values: 2.9 is cut to 2, and if 2 is not listed the
        // first item is taken instead.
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
                // Adding 0.5 and cutting rounds a positive value: 2.6 becomes 3.1, then 3. The
                // clamp follows, against bounds cut to integers, so the stored value stays whole.
                SInt32 rounded = SInt32(c + 0.5f);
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
    // A texture counts as changed even when it is the same one; numbers count only when the bytes
    // in use differ. A type with 0 components compares nothing and is not marked.
    if (input->type == kTextureKitInputTexture) {
        input->value.texture = stored.texture;
        marked = true;
    } else {
        const size_t bytes = size_t(TextureKitComponentCount(input->internalType)) * sizeof(float);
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
    // The flag is cleared first, so one setting of it relinks once, and this happens even when the
    // value itself did not change.
    if ((m_Flags & kProceduralRelinkOnSizeOrSeed) != 0 && (name == "$outputsize" || name == "$randomseed")) {
        m_Flags &= ~UInt32(kProceduralRelinkOnSizeOrSeed);
        ReleaseLinkedData();
        std::vector<ProceduralMaterial*> batch{this};
        PackTextureKits(batch);
    }
}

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

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // The rate is divided by 1000, so 40 lets the next update through once time has advanced by
    // more than 0.04. A time that went backwards updates at once instead of waiting to catch up.
    if (m_LastAnimationTime > time || m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f < time) {
        m_LastAnimationTime = time;
        PostInputValue("$time", time, 0, 0, 0);
        RebuildTextures();
    }
}

void ProceduralMaterial::RebuildTextures()
{
    // Outputs are recreated before the play-mode check, so loading behaviour 3 holds back only the
    // submission.
    if ((m_Flags & kProceduralRecreateOutputs) != 0)
        RecreateOutputTextures();
    if (IsInPlayMode() && m_LoadingBehavior == 3)
        return;
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        queue->Submit(*this);
}

// Work in progress: resolution, recreation, clone, linked-data release, transfers.
