/*
 * Looks up what a pass's texture stages refer to by name and passes the values to a device.
 * SetTextureCombinersFromProperties() unpacks the combiner handle, lets
 * ResolveTextureCombinerInputs() fill local arrays and gives these to the device in one call. The
 * lookups get the given sheet first and the global one as fallback. DeleteTextureCombinerSet()
 * frees the set alone, since its stages belong to the pass.
 */
#include "Runtime/GraphicsDevice/TextureCombinerInputs.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TextureCombiner.h"

void ResolveTextureCombinerInputs(const Tessary::TextureStage* stages, SInt32 count,
                                  const Tessary::PropertySheet* props, GfxTextureBinding* textures, Vector4f* scales,
                                  Vector4f* colors)
{
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const Tessary::PropertySheet* fallback = globals != nullptr ? &globals->sheet : nullptr;
    for (SInt32 stage = 0; stage < count; ++stage) {
        const Tessary::TextureStage& source = stages[stage];
        // The defaults go in first, so a texture name that neither sheet knows leaves the stage
        // exactly as one without a texture.
        textures[stage] = GfxTextureBinding{0, 0.0f, kTexDim2D, 0};
        scales[stage] = Vector4f(1, 1, 0, 0);
        int32_t where = 0;
        if (source.texture != -1) {
            if (Tessary::TexEnv* env =
                    Tessary::PropertySheet::FindForProgram(props, fallback, source.texture, kTexDimAny, where)) {
                Tessary::TextureBinding binding{};
                env->PrepareBinding(binding);
                // Only the low four bits of the flags reach the dimension field: flags of 18 would
                // give 2.
                textures[stage] = GfxTextureBinding{binding.textureID, binding.mipBias, binding.flags & 15, 0};
                scales[stage] = Vector4f(env->GetScaleX(), env->GetScaleY(), env->GetOffsetX(), env->GetOffsetY());
            }
        }
        const Tessary::VectorVal& constant = source.constantColor;
        // A colour with a name of its own is looked up whole; otherwise each component is a
        // literal or a separately named float. A name that isn't found counts as 0.
        if (constant.nameIndex != -1) {
            const Vector4f* value =
                Tessary::PropertySheet::FindVectorForProgram(props, fallback, constant.nameIndex, where);
            colors[stage] = value != nullptr ? *value : Vector4f(0, 0, 0, 0);
        } else {
            float components[4];
            for (int c = 0; c < 4; ++c) {
                const Tessary::FloatVal& component = constant.val[c];
                const float* value = component.nameIndex == -1 ? &component.val
                                                               : Tessary::PropertySheet::FindFloatForProgram(
                                                                     props, fallback, component.nameIndex, where);
                components[c] = value != nullptr ? *value : 0.0f;
            }
            colors[stage] = Vector4f(components[0], components[1], components[2], components[3]);
        }
    }
}

void SetTextureCombinersFromProperties(GfxThreadableDevice& device, TextureCombinersHandle combiners,
                                       const Tessary::PropertySheet* props)
{
    const auto* set = static_cast<const TextureCombinerSet*>(combiners);
    if (set == nullptr)
        return;
    GfxTextureBinding textures[4] = {};
    Vector4f scales[4];
    Vector4f colors[4];
    // The arrays above hold four entries, so a set of six stages has just its first four resolved.
    ResolveTextureCombinerInputs(set->stages, set->count < 4 ? set->count : 4, props, textures, scales, colors);
    device.SetTextureCombinersThreadable(combiners, textures, scales, colors);
}

void DeleteTextureCombinerSet(TextureCombinersHandle& combiners)
{
    delete static_cast<TextureCombinerSet*>(combiners);
    combiners = nullptr;
}
