#pragma once
// The avatar description records scripts hand the engine: a human bone (the transform's name, the human bone's
// name and its muscle limits) and a skeleton bone (a transform's name and its default local transform). Both are
// value types; their strings travel as UTF-8.
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine {

// A bone's muscle range in degrees about its three axes, its centre, and the bone's length along its axis.
struct HumanLimit {
    TRANSIL_CLASS(HumanLimit);
    TRANSIL_DECLARE_FIELD(Vector3, m_Min, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, m_Max, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, m_Center, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_AxisLength, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_UseDefaultValues, .Flags(Transil::kFieldPrivate));

    bool get_useDefaultValues() { return m_UseDefaultValues != 0; }
    void set_useDefaultValues(bool value) { m_UseDefaultValues = value ? 1 : 0; }
    Vector3 get_min() { return m_Min; }
    void set_min(Vector3 value) { m_Min = value; }
    Vector3 get_max() { return m_Max; }
    void set_max(Vector3 value) { m_Max = value; }
    Vector3 get_center() { return m_Center; }
    void set_center(Vector3 value) { m_Center = value; }
    float get_axisLength() { return m_AxisLength; }
    void set_axisLength(float value) { m_AxisLength = value; }
};

struct HumanBone {
    TRANSIL_CLASS(HumanBone);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_BoneName, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_HumanName, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(HumanLimit, limit);

    Transil::String* get_boneName() { return m_BoneName; }
    void set_boneName(Transil::String* value) { m_BoneName = value; }
    Transil::String* get_humanName() { return m_HumanName; }
    void set_humanName(Transil::String* value) { m_HumanName = value; }
};

struct SkeletonBone {
    TRANSIL_CLASS(SkeletonBone);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(Vector3, position);
    TRANSIL_DECLARE_FIELD(Quaternion, rotation);
    TRANSIL_DECLARE_FIELD(Vector3, scale);
    TRANSIL_DECLARE_FIELD(int32_t, transformModified);
};

}  // namespace VexilEngine
