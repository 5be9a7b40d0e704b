/*
 * Gives the optional operations neutral answers (empty text, false or null), so an implementation
 * overrides just those it supports and callers can treat the rest as unavailable.
 */
#include "Runtime/Objects/AnimationBinding.h"

IAnimationBinding::~IAnimationBinding() = default;

std::string IAnimationBinding::SerializedPropertyPathToCurveAttribute(Object*, const std::string&) const
{
    return std::string();
}

std::string IAnimationBinding::CurveAttributeToSerializedPath(const BoundCurve&) const { return std::string(); }

IAnimation::~IAnimation() = default;

bool IAnimation::GetSkeletonIndices(Object&, const UInt32*, size_t, UInt16*) { return false; }

JobGroupRef* IAnimation::GetJobFence(Object&) { return nullptr; }
