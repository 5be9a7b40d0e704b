#pragma once
// The animation set of a controller: the clip records and value maps its animators share (the bindings fill
// them), and the largest number of leaves any of its layers can weight at once, which sizes every leaf buffer.
#include "Runtime/Kinetra/ControllerConstant.h"

namespace kinetra {

struct ClipMuscleConstant;

struct AnimationSetClip {
    const ClipMuscleConstant* m_Clip = nullptr;
    SInt32 m_ClipIndex = -1;
    UInt32 m_BoundCurveCount = 0;
    SInt16* m_PositionIndices = nullptr;
    SInt16* m_RotationIndices = nullptr;
    SInt16* m_ScaleIndices = nullptr;
    SInt16* m_FloatIndices = nullptr;
    SInt16* m_IntIndices = nullptr;
    const void* m_IntValueTable = nullptr;  // not owned
    UInt32 m_IntValueTableSize = 0;         // bytes; int values are read only inside it
};

struct AnimationSet {
    UInt32 m_MaxBlendCount = 2;
    UInt32 m_LayerCount = 0;
    UInt32 m_ClipCount = 0;
    AnimationSetClip* m_ClipConstant = nullptr;
    UInt32 m_ValueCount = 0;
    SInt32* m_ValueToBoundValue = nullptr;  // all -1
    ValueArrayConstant* m_BoundValues = nullptr;
    ValueArrayMask** m_LayerMasks = nullptr;  // one slot per layer
    SInt32 m_GravityWeightIndex = -1;
    SInt32 m_IntTableStride = -1;
    bool m_HasRootMotion = false;
};

// The most leaves the tree weights at once: a leaf counts 1; a 1D node the largest sum of two neighbouring
// children (the first with nothing before it); any other node the sum of its children. 0 without nodes.
UInt32 GetBlendTreeLeafCount(const BlendTreeConstant& tree);

// For a validated constant. Maximum blend count: twice the largest leaf count of a tree of a state machine some
// layer plays, at least 2.
AnimationSet* CreateAnimationSet(const ControllerConstant& constant, size_t clipCount, memory::Allocator& allocator);
// Frees the records' index arrays too; null does nothing.
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);

}  // namespace kinetra
