/*
 * Sets the constant's starting slot table, defines its stored field order, and answers value-name
 * lookups from the human name table.
 */
#include "Runtime/Kinetra/ClipMuscleConstant.h"

#include "Runtime/Kinetra/HumanNames.h"

#include <cstring>

namespace kinetra {

// A slot holds a clip curve number and 0 is a valid one, so -1 must mark an unused slot; zeroed
// slots would all read curve 0.
ClipMuscleConstant::ClipMuscleConstant()
{
    for (SInt32& index : m_IndexArray.items)
        index = -1;
}

// One list of calls serves every transfer kind, so its order is the stored layout. Moving, adding
// or removing a call changes the format and needs a new version with handling for older data.
template <class TransferFunction>
void ClipMuscleConstant::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    transfer.Transfer(m_DeltaPose, "m_DeltaPose");
    transfer.Transfer(m_StartX, "m_StartX");
    transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
    transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
    transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
    transfer.Transfer(m_Clip, "m_Clip");
    transfer.Transfer(m_StartTime, "m_StartTime");
    transfer.Transfer(m_StopTime, "m_StopTime");
    transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
    transfer.Transfer(m_Level, "m_Level");
    transfer.Transfer(m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
    TransferStaticVector(transfer, m_IndexArray, "m_IndexArray");
    TransferBlobArray(transfer, m_ValueArrayDelta, "m_ValueArrayDelta");
    transfer.Transfer(m_Mirror, "m_Mirror");
    transfer.Transfer(m_LoopTime, "m_LoopTime");
    transfer.Transfer(m_LoopBlend, "m_LoopBlend");
    // Compiled only for checked reads. It must come after both flags have been transferred: for
    // version 1 data the loop blend value just read replaces whatever m_LoopTime holds.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        if (transfer.StoredVersionAtMost(1))
            m_LoopTime = m_LoopBlend;
    }
    transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
    transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
    transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
    // Pads after the run of bools, so whatever follows the constant starts on a 4-byte boundary.
    transfer.AlignTo4();
}

VEXIL_INSTANTIATE_TRANSFERS(ClipMuscleConstant)

UInt32 GetValueTypeIDPositionX() { return GetValueNameID(kPositionXRow); }
UInt32 GetValueTypeIDQuaternionX() { return GetValueNameID(kQuaternionXRow); }
UInt32 GetValueTypeIDScaleX() { return GetValueNameID(kScaleXRow); }

int FindValueSlotByHash(UInt32 hash) { return FindHumanCurveSlot(hash); }

}  // namespace kinetra
