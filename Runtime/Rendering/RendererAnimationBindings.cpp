/*
 * Implements the two renderer bindings and their lifecycle. GenerateBinding turns an attribute
 * string into a 32-bit word, GetValueType resolves that word, and the getters and setters then act
 * on the curve's target renderer. For material properties the resolving step has to come before
 * any read or write, because the word holds a name hash until then and a name ID afterwards. The
 * two binding objects are owned here, made in the renderer class's initialization and deleted in
 * its clean-up.
 */
#include "Runtime/Rendering/RendererAnimationBindings.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Rendering/RendererAnimationBindingHooks.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cstdlib>
#include <cstring>

VEXIL_DEFINE_SEAM_TABLE(RendererAnimationBindingHooks)

namespace {

// Both are null outside the span between Register and Destroy. They are created together, so a
// null test on this one stands for both.
RendererAnimationBinding* s_MaterialReferences = nullptr;
RendererMaterialAnimationBinding* s_MaterialProperties = nullptr;

constexpr int kRendererClassID = 25;
constexpr int kMaterialReferenceBindingType = 21;
constexpr int kMaterialPropertyBindingType = 22;
constexpr char kMaterialsPrefix[] = "m_Materials.Array.data[";
constexpr char kMaterialPrefix[] = "material.";

float Component(const float* values, uint32_t component) { return values[component]; }

// The array order r, g, b, a matches the component numbers 0 to 3 that GenerateBinding gives to
// the colour letters.
float Component(const ColorRGBAf& color, uint32_t component)
{
    const float values[4] = {color.r, color.g, color.b, color.a};
    return values[component];
}

// -1 when the word's name did not resolve.
FastPropertyName BindingName(uint32_t word)
{
    // A resolved ID of -1 keeps just its low 28 bits in the word, 0x0FFFFFFF, so all ones is
    // turned back into -1 here. Any other value is the ID itself.
    const uint32_t id = word & kMaterialBindingNameMask;
    return FastPropertyName(id == kMaterialBindingNameMask ? -1 : int32_t(id));
}

FastPropertyName EmissionColorName()
{
    static const FastPropertyName name = FastPropertyName::FromString("_EmissionColor");
    return name;
}

void InitializeRendererClass()
{
    // The base class is set up before the bindings are registered; the clean-up below runs in the
    // reverse order.
    Renderer::InitializeClass();
    RegisterRendererAnimationBindings();
}

void CleanupRendererClass()
{
    DestroyRendererAnimationBindings();
    Renderer::CleanupClass();
}

}  // namespace

// ---- Material references ----

bool RendererAnimationBinding::GenerateBinding(const std::string& attribute, uint32_t flags, uint32_t& binding) const
{
    // A reference curve on "m_Materials.Array.data[2]" yields the word 2. The prefix test includes
    // the bracket, so once it passes, the number starts right behind the prefix and strtol stops
    // at the closing bracket.
    const size_t open = attribute.find('[');
    if (open == std::string::npos || attribute.find(']') == std::string::npos ||
        attribute.compare(0, sizeof(kMaterialsPrefix) - 1, kMaterialsPrefix) != 0)
        return false;
    const long slot = std::strtol(attribute.c_str() + open + 1, nullptr, 10);
    // Negative slots never index the material list.
    if (slot < 0 || (flags & kAnimationCurveIsReference) == 0)
        return false;
    binding = uint32_t(slot);
    return true;
}

void RendererAnimationBinding::SetPPtrValue(const RendererBoundCurve& curve, SInt32 instanceID) const
{
    Renderer& renderer = *curve.target;
    // The slot is checked at each access, since the material count can change after the curve was
    // bound. A slot past the end is ignored here and reads as 0 in GetPPtrValue.
    if (curve.binding < uint32_t(renderer.GetMaterialCount()))
        renderer.SetMaterial(PPtr<::Material>::FromInstanceID(instanceID), int(curve.binding));
}

SInt32 RendererAnimationBinding::GetPPtrValue(const RendererBoundCurve& curve) const
{
    const Renderer& renderer = *curve.target;
    if (curve.binding >= uint32_t(renderer.GetMaterialCount()))
        return 0;
    return renderer.GetMaterialArray()[curve.binding].GetInstanceID();
}

// ---- Material properties ----

bool RendererMaterialAnimationBinding::GenerateBinding(const std::string& attribute, uint32_t flags,
                                                       uint32_t& binding) const
{
    // The word packs the name hash into bits 0-27, the component into bits 28-29 and the kind into
    // bits 30-31. "material._Color.a" gives component 3 and kind 1, so its hash is combined with
    // 0x70000000; "material._Glossiness" has no dot after the prefix and gets 0x80000000. The hash
    // is ORed in unmasked and must therefore fit in 28 bits.
    if ((flags & kAnimationCurveIsReference) != 0 ||
        attribute.compare(0, sizeof(kMaterialPrefix) - 1, kMaterialPrefix) != 0)
        return false;
    const std::string rest = attribute.substr(sizeof(kMaterialPrefix) - 1);
    const size_t dot = rest.find('.');
    if (dot == std::string::npos) {
        binding = FastPropertyName::HashName(rest.c_str()) | (kMaterialBindingFloat << 30);
        return true;
    }
    // Exactly one character may follow the first dot: "_Color.a" has its dot at 6 and size 8.
    // "_Color." and "_Color.rg" fail here, which also keeps the index in the switch within the
    // string.
    if (rest.size() != dot + 2)
        return false;
    uint32_t kind = kMaterialBindingColor;
    uint32_t component = 0;
    switch (rest[dot + 1]) {
    case 'r':
        component = 0;
        break;
    case 'g':
        component = 1;
        break;
    case 'b':
        component = 2;
        break;
    case 'a':
        component = 3;
        break;
    case 'x':
        kind = kMaterialBindingVector, component = 0;
        break;
    case 'y':
        kind = kMaterialBindingVector, component = 1;
        break;
    case 'z':
        kind = kMaterialBindingVector, component = 2;
        break;
    case 'w':
        kind = kMaterialBindingVector, component = 3;
        break;
    default:
        return false;
    }
    const std::string name = rest.substr(0, dot);
    binding = FastPropertyName::HashName(name.c_str()) | (component << 28) | (kind << 30);
    return true;
}

int32_t RendererMaterialAnimationBinding::GetValueType(uint32_t& binding) const
{
    // Swaps the hash for the name ID in place and leaves the component and kind bits alone. Run it
    // once per word, as a second call would take the ID for a hash. A name that is not found gives
    // -1, stored as 28 set bits.
    const int32_t id = FastPropertyName::FromHash(binding & kMaterialBindingNameMask);
    binding = (binding & ~kMaterialBindingNameMask) | (uint32_t(id) & kMaterialBindingNameMask);
    return kFloatValueType;
}

void RendererMaterialAnimationBinding::SetFloatValue(const RendererBoundCurve& curve, float value) const
{
    // Writes one component into the renderer's block, creating the block on first use. Components
    // written by earlier curves stay, so a colour builds up over several calls.
    const FastPropertyName name = BindingName(curve.binding);
    if (!name.IsValid())
        return;  // no shader property has this name
    Renderer& renderer = *curve.target;
    MaterialPropertyBlock& block = renderer.GetOrCreatePropertyBlock();
    const uint32_t component = MaterialBindingComponent(curve.binding);
    switch (MaterialBindingKindOf(curve.binding)) {
    case kMaterialBindingVector:
        block.SetVectorComponent(name, 4, int32_t(component), value);
        break;
    case kMaterialBindingColor:
        block.SetColorComponent(name, 4, int32_t(component), value);
        break;
    default:
        block.SetFloat(name, value);
        break;
    }
    // The block's stored hash has to follow its contents, so it is recomputed after every write.
    block.ComputeHash();
    // Emissive surfaces update the realtime lighting once per colour, after its blue component.
    const int realtimeLightmap = renderer.GetLightmapIndexInt(1);
    if (name == EmissionColorName() && component == 2 && realtimeLightmap >= 0 &&
        realtimeLightmap < kLightmapIndexLimit) {
        // The whole colour is read back from the block, so the hook also receives the red and
        // green that earlier calls wrote.
        ColorRGBAf color;
        if (block.GetColor(name, color))
            s_RendererAnimationBindingHooks.emissionColorChanged(renderer, color);
    }
}

float RendererMaterialAnimationBinding::GetFloatValue(const RendererBoundCurve& curve) const
{
    // The property block answers first, then the first material that has the property, and 0 if
    // neither does. Reading does not create a block.
    const FastPropertyName name = BindingName(curve.binding);
    if (!name.IsValid())
        return 0.0f;
    Renderer& renderer = *curve.target;
    const uint32_t kind = MaterialBindingKindOf(curve.binding);
    const uint32_t component = MaterialBindingComponent(curve.binding);
    if (const MaterialPropertyBlock* block = renderer.GetCustomProperties()) {
        if (kind == kMaterialBindingVector) {
            if (const float* values = block->GetVector(name))
                return Component(values, component);
        } else if (kind == kMaterialBindingColor) {
            ColorRGBAf color;
            if (block->GetColor(name, color))
                return Component(color, component);
        } else if (const float* value = block->GetFloat(name)) {
            return *value;
        }
    }
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot) {
        // The slot's reference is converted to the other material type through its instance ID.
        // Slots that give no material are skipped.
        Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(renderer.GetMaterial(slot).GetInstanceID());
        if (material == nullptr || !material->HasProperty(name))
            continue;
        // Vectors are read through GetColor as well, so x, y, z and w come back as r, g, b and a.
        return kind == kMaterialBindingFloat ? material->GetFloat(name)
                                             : Component(material->GetColor(name), component);
    }
    return 0.0f;
}

// ---- Lifecycle ----

void RegisterRendererAnimationBindings()
{
    // The objects are made once, but each call offers them to the current hook again. The registry
    // gets plain pointers that stay valid until DestroyRendererAnimationBindings.
    if (s_MaterialReferences == nullptr) {
        s_MaterialReferences = new RendererAnimationBinding();
        s_MaterialProperties = new RendererMaterialAnimationBinding();
    }
    s_RendererAnimationBindingHooks.registerCustomBinding(kRendererClassID, kMaterialReferenceBindingType,
                                                          s_MaterialReferences);
    s_RendererAnimationBindingHooks.registerCustomBinding(kRendererClassID, kMaterialPropertyBindingType,
                                                          s_MaterialProperties);
}

void DestroyRendererAnimationBindings()
{
    delete s_MaterialReferences;
    delete s_MaterialProperties;
    // Cleared so that the getters answer null and a later Register makes new objects.
    s_MaterialReferences = nullptr;
    s_MaterialProperties = nullptr;
}

const RendererAnimationBinding* GetRendererAnimationBinding() { return s_MaterialReferences; }
const RendererMaterialAnimationBinding* GetRendererMaterialAnimationBinding() { return s_MaterialProperties; }

void RegisterRendererAnimationBindingLifecycle()
{
    // Only the initialize and clean-up callbacks are wrapped; the other two are the renderer's
    // own.
    SetClassLifecycleCallbacks(Renderer::GetClassIDStatic(), &Renderer::RegisterClass, &InitializeRendererClass,
                               &Renderer::PostInitializeClass, &CleanupRendererClass);
}
