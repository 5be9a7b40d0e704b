#pragma once
// The engine's script value types; the vectors, rotations, shapes and colours have headers of their own. Each
// keeps the byte layout of its engine counterpart, so that script field serialization and internal calls copy
// them as plain data.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine {

struct LayerMask {
    TRANSIL_CLASS(LayerMask);
    int32_t m_Mask;
};

// 16 bytes, as a key of the engine's float curves.
struct Keyframe {
    TRANSIL_CLASS(Keyframe);
    float m_Time, m_Value, m_InTangent, m_OutTangent;
};

struct GradientColorKey {
    TRANSIL_CLASS(GradientColorKey);
    Color color;
    float time;
};

struct GradientAlphaKey {
    TRANSIL_CLASS(GradientAlphaKey);
    float alpha;
    float time;
};

struct Resolution {
    TRANSIL_CLASS(Resolution);
    int32_t m_Width, m_Height, m_RefreshRate;
};

}  // namespace VexilEngine
