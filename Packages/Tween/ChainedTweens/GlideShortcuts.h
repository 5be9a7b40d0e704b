/*
 * Turns a transform or material, a duration and an end value into a GlideTween through single
 * static calls, and declares the property type behind the shake call. That property works in two
 * stages: prepareForUseOverride runs first, then tickOverride runs with the elapsed time and works
 * from the prepared start values. Which channels a shake touches is carried as a bit mask from the
 * shake call through the constructor to the shakes test. The path component stands apart from the
 * tweens: it holds its nodes and drawing options as public fields and draws in OnDrawGizmos.
 */
#pragma once
// One-call tweens of a transform or a material (GlideKitTweenExtensions), the shake property, and the scene
// component that holds and draws a path (GlideDummyPath).
#include "Packages/Tween/ChainedTweens/GlideProperties.h"

namespace Packages {

// Each value is its own bit, so kinds combine by OR: Position | Eulers is 1 | 4 = 5. A new kind
// needs the next free power of two, or it would overlap an existing one in the mask test.
enum class GlideShakeType : int32_t { Position = 1, Scale = 2, Eulers = 4 };

// Shakes position, Euler angles and/or scale around their start values, the bound falling from the full
// magnitude to nothing over the tween.
struct ShakeTweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(ShakeTweenProperty);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, _target, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _shakeMagnitude, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _originalEndValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _startPosition, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _startScale, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _startEulers, .Flags(Transil::kFieldPrivate));
    // Holds a mask, not a single choice, so its value may be a combination that has no enumerator,
    // such as 3 for Position and Scale. Read it through shakes, because comparing with == would
    // miss combined kinds.
    TRANSIL_DECLARE_FIELD(GlideShakeType, _shakeType, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, _frameCount, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, _frameMod, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, _useLocalProperties, .Flags(Transil::kFieldPrivate));

    void Ctor(VexilEngine::Vector3 shakeMagnitude, GlideShakeType shakeType, int32_t frameMod, bool useLocalProperties);
    bool get_useLocalProperties() const { return _useLocalProperties; }
    bool validateTargetOverride(Transil::Object* target);
    bool EqualsOverride(Transil::Object* obj);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
    VexilEngine::Vector3 randomDiminishingTarget(float falloffValue);

private:
    // Casts both sides to int32_t because a scoped enum has no built-in & operator. With a mask of
    // 5, Eulers gives 5 & 4 = 4 and is true, while Scale gives 5 & 2 = 0 and is false.
    bool shakes(GlideShakeType kind) const { return (int32_t(_shakeType) & int32_t(kind)) != 0; }
};

// Stateless helpers that take the tweened object as the first argument. The To and From forms of a
// call share one parameter list, so a wrong choice between them still compiles.
struct GlideKitTweenExtensions : Transil::Object {
    TRANSIL_CLASS(GlideKitTweenExtensions);
    using Transform = VexilEngine::Transform;
    using Vector3 = VexilEngine::Vector3;
    static GlideTween* positionTo(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* localPositionTo(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* rotationTo(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* localRotationTo(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* eulerAnglesTo(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* localEulerAnglesTo(Transform* self, float duration, Vector3 endValue, bool isRelative);
    // Takes one float where scaleTo takes a vector, and has no From counterpart here; a uniform
    // From has to go through scaleFrom with three equal components.
    static GlideTween* scaleToUniform(Transform* self, float duration, float endValue, bool isRelative);
    static GlideTween* scaleTo(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* shake(Transform* self, float duration, Vector3 shakeMagnitude, GlideShakeType shakeType,
                             int32_t frameMod, bool useLocalProperties);
    static GlideTween* positionFrom(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* localPositionFrom(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* rotationFrom(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* localRotationFrom(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* eulerAnglesFrom(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* localEulerAnglesFrom(Transform* self, float duration, Vector3 endValue, bool isRelative);
    static GlideTween* scaleFrom(Transform* self, float duration, Vector3 endValue, bool isRelative);
    // The last argument is a name, where the transform helpers have isRelative, so the colour
    // calls offer no relative form.
    static GlideTween* colorTo(VexilEngine::Material* self, float duration, VexilEngine::Color endValue,
                               Transil::String* colorName);
    static GlideTween* colorFrom(VexilEngine::Material* self, float duration, VexilEngine::Color endValue,
                                 Transil::String* colorName);
};

using GlideVector3List = Transil::List<VexilEngine::Vector3>*;

struct GlideDummyPath : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GlideDummyPath);
    TRANSIL_DECLARE_FIELD(Transil::String*, pathName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, pathColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideVector3List, nodes, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, useStandardHandles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, forceStraightLinePath, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, pathResolution, .Flags(Transil::kFieldPublic));

    void Ctor();
    void OnDrawGizmos();
};

}  // namespace Packages

TRANSIL_DECLARE_ENUM(Packages::GlideShakeType);
