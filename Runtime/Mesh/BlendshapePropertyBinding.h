#pragma once
// Animation curves of blend-shape weights: the attribute "blendShape.<channel name>" binds, by the CRC-32 of the
// name, to the channel of the skinned mesh renderer's mesh with that name hash; the curve then reads and writes
// the renderer's weight for that channel. Registered with the animation module when it exists.
#include "Runtime/Objects/AnimationBinding.h"

class BlendshapePropertyBinding : public IAnimationBinding {
public:
    float GetFloatValue(const BoundCurve& bind) const override;
    void SetFloatValue(const BoundCurve& bind, float value) const override;
    void SetPPtrValue(const BoundCurve& bind, SInt32 instanceID) const override;
    SInt32 GetPPtrValue(const BoundCurve& bind) const override;
    bool GenerateBinding(const std::string& attribute, bool pptrCurve, GenericBinding& outputBinding) const override;
    SInt32 BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const override;
    std::string SerializedPropertyPathToCurveAttribute(Object* target, const std::string& path) const override;
    std::string CurveAttributeToSerializedPath(const BoundCurve& bound) const override;
};

constexpr int kBlendShapeCustomBindingType = 20;

// The skinned mesh renderer's class start-up and clean-up. Without an animation module nothing is made.
void RegisterBlendshapePropertyBinding();
void UnregisterBlendshapePropertyBinding();
BlendshapePropertyBinding* GetBlendshapePropertyBinding();
