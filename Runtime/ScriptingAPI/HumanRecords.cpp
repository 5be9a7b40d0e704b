#include "Runtime/ScriptingAPI/HumanRecords.h"

namespace VexilEngine {

TRANSIL_DEFINE_STRUCT(HumanLimit, "VexilEngine", "HumanLimit", "VexilEngine")
{
    TRANSIL_FIELD(m_Min);
    TRANSIL_FIELD(m_Max);
    TRANSIL_FIELD(m_Center);
    TRANSIL_FIELD(m_AxisLength);
    TRANSIL_FIELD(m_UseDefaultValues);
    TRANSIL_METHOD(get_useDefaultValues);
    TRANSIL_METHOD(set_useDefaultValues);
    TRANSIL_METHOD(get_min);
    TRANSIL_METHOD(set_min);
    TRANSIL_METHOD(get_max);
    TRANSIL_METHOD(set_max);
    TRANSIL_METHOD(get_center);
    TRANSIL_METHOD(set_center);
    TRANSIL_METHOD(get_axisLength);
    TRANSIL_METHOD(set_axisLength);
}

TRANSIL_DEFINE_STRUCT(HumanBone, "VexilEngine", "HumanBone", "VexilEngine")
{
    TRANSIL_FIELD(m_BoneName);
    TRANSIL_FIELD(m_HumanName);
    TRANSIL_FIELD(limit);
    TRANSIL_METHOD(get_boneName);
    TRANSIL_METHOD(set_boneName);
    TRANSIL_METHOD(get_humanName);
    TRANSIL_METHOD(set_humanName);
}

TRANSIL_DEFINE_STRUCT(SkeletonBone, "VexilEngine", "SkeletonBone", "VexilEngine")
{
    TRANSIL_FIELD(name);
    TRANSIL_FIELD(position);
    TRANSIL_FIELD(rotation);
    TRANSIL_FIELD(scale);
    TRANSIL_FIELD(transformModified);
}

}  // namespace VexilEngine
