#pragma once
// The renderer's custom animation bindings: which material sits in a slot ("m_Materials.Array.data[n]") and
// the value of a material property ("material._Color.a", "material._MainTex_ST.z", "material._Glossiness").
// Animated property values go into the renderer's own property block, so the materials stay shared. The
// animation system resolves curve names through the bindings it is handed when they are registered.
#include "Runtime/Objects/InstanceID.h"

#include <cstdint>
#include <string>

class Renderer;

// A curve bound to a target: the word its binding generated and the renderer it drives.
struct RendererBoundCurve {
    uint32_t binding = 0;
    Renderer* target = nullptr;
};

constexpr uint32_t kAnimationCurveIsReference = 1u << 0;  // flags bit of a reference (object) curve

// The animation system's interface of a custom binding, in its slot order.
class GenericAnimationBinding {
public:
    virtual ~GenericAnimationBinding() = default;
    virtual float GetFloatValue(const RendererBoundCurve& curve) const = 0;
    virtual void SetFloatValue(const RendererBoundCurve& curve, float value) const = 0;
    virtual void SetPPtrValue(const RendererBoundCurve& curve, SInt32 instanceID) const = 0;
    virtual SInt32 GetPPtrValue(const RendererBoundCurve& curve) const = 0;
    // False leaves the curve unbound.
    virtual bool GenerateBinding(const std::string& attribute, uint32_t flags, uint32_t& binding) const = 0;
    // May rewrite the word into its resolved form.
    virtual int32_t GetValueType(uint32_t& binding) const = 0;
    virtual std::string SerializedPropertyPathToCurveAttribute(const std::string&) const { return std::string(); }
    virtual std::string CurveAttributeToSerializedPath(const std::string&) const { return std::string(); }
};

// Binding word of a material property curve.
enum MaterialBindingKind : uint32_t {
    kMaterialBindingVector = 0,
    kMaterialBindingColor = 1,
    kMaterialBindingFloat = 2,
};
constexpr uint32_t kMaterialBindingNameMask = 0x0FFFFFFFu;  // name hash, then name ID once resolved
inline uint32_t MaterialBindingComponent(uint32_t word) { return (word >> 28) & 3u; }
inline uint32_t MaterialBindingKindOf(uint32_t word) { return word >> 30; }

constexpr int32_t kMaterialClassValueType = 21;  // the value type of material reference curves
constexpr int32_t kFloatValueType = 100002;

// Material references: the word is the slot.
class RendererAnimationBinding final : public GenericAnimationBinding {
public:
    float GetFloatValue(const RendererBoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const RendererBoundCurve&, float) const override {}
    void SetPPtrValue(const RendererBoundCurve& curve, SInt32 instanceID) const override;
    SInt32 GetPPtrValue(const RendererBoundCurve& curve) const override;
    bool GenerateBinding(const std::string& attribute, uint32_t flags, uint32_t& binding) const override;
    int32_t GetValueType(uint32_t&) const override { return kMaterialClassValueType; }
};

// Material properties, through the renderer's property block.
class RendererMaterialAnimationBinding final : public GenericAnimationBinding {
public:
    float GetFloatValue(const RendererBoundCurve& curve) const override;
    void SetFloatValue(const RendererBoundCurve& curve, float value) const override;
    void SetPPtrValue(const RendererBoundCurve&, SInt32) const override {}
    SInt32 GetPPtrValue(const RendererBoundCurve&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, uint32_t flags, uint32_t& binding) const override;
    int32_t GetValueType(uint32_t& binding) const override;
};

// Creates both bindings and offers them to the animation registry (custom types 21 and 22 of the renderer
// class); part of the renderer class start-up. Destroy frees them at class clean-up.
void RegisterRendererAnimationBindings();
void DestroyRendererAnimationBindings();
const RendererAnimationBinding* GetRendererAnimationBinding();
const RendererMaterialAnimationBinding* GetRendererMaterialAnimationBinding();
// The renderer class's lifecycle with the bindings made and freed in it; replaces the plain one.
void RegisterRendererAnimationBindingLifecycle();
