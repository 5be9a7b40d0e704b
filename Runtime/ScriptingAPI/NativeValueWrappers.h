#pragma once
// Script classes that wrap a native value the engine owns: the native pointer `m_Ptr` sits at byte 16; the
// constructor makes the value and the finalizer frees it. Script field serialization reads and writes the
// native value through the pointer.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"

namespace VexilEngine {

struct Keyframe;

// The native value is the engine's float curve (AnimationCurve).
struct AnimationCurve : Transil::Object {
    TRANSIL_CLASS(AnimationCurve);
    void* m_Ptr;
    // The constructor and finaliser make and free the native curve through the Init and Cleanup calls.
    void Ctor();
    void Finalize();
    // The curve's value at the time; a curve without its native value raises NullReferenceException.
    float Evaluate(float time);
    int32_t get_length();
    // A copy of the keys, sorted by time; null gives no keys.
    void SetKeys(Transil::ArrayBase* keys);
    Keyframe GetKey_Internal(int32_t index);
    Transil::ArrayBase* GetKeys();
};

struct Color;
struct GradientColorKey;
struct GradientAlphaKey;

// The native value is the engine's Gradient: up to 8 colour and 8 alpha keys. Made by the constructor, freed by
// the finalizer (on the main thread, where the runtime runs finalizers).
struct Gradient : Transil::Object {
    TRANSIL_CLASS(Gradient);
    void* m_Ptr;
    void Ctor();
    void Finalize();
    Color Evaluate(float time);
    Transil::Array<GradientColorKey>* get_colorKeys();
    Transil::Array<GradientAlphaKey>* get_alphaKeys();
    // More than 8 keys of either kind (or a null array) are logged and leave the gradient as it was.
    void SetKeys(Transil::Array<GradientColorKey>* colorKeys, Transil::Array<GradientAlphaKey>* alphaKeys);
};

}  // namespace VexilEngine

// The GUI style and its parts wrap native values the same way.
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
