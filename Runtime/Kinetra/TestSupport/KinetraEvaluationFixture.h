#pragma once
// An animator's evaluation records bound to a built controller, for the tests of the evaluation: clip records
// of given lengths (their curves optional), parameters set by name, and a step that runs the state machines
// (and, when asked, the layers) the way the animator's frame passes do.
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Kinetra/ControllerMemory.h"
#include "Runtime/Kinetra/StateMachineEvaluation.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestControllers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KinetraTest {

using namespace kinetra;

inline UInt32 NameID(const char* name) { return Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name))); }

struct EvaluationFixture {
    memory::ChainedAllocator blobs{16384};
    memory::KinetraAllocator heap{kMemAnimation};
    BuiltController built;
    AnimationSet* set = nullptr;
    std::vector<ClipMuscleConstant> clips;  // one per clip table entry
    // Overrides of the clip table entries (a built clip), and per entry the curve of each bound float (-1: none).
    std::vector<const ClipMuscleConstant*> clipOverrides;
    std::vector<std::vector<SInt16>> floatCurves;
    EvaluationBindings bindings;
    AnimatorEvaluationState state;

    EvaluationFixture() = default;
    EvaluationFixture(const EvaluationFixture&) = delete;
    EvaluationFixture& operator=(const EvaluationFixture&) = delete;
    ~EvaluationFixture() { Unbind(); }

    // Builds the controller; clip table entry c lasts lengths[c] seconds (1 when not given).
    bool Build(const ControllerDescription& description, size_t clipTableSize, const std::vector<float>& lengths = {})
    {
        std::string error;
        built = BuildControllerConstant(description, blobs, &error);
        EXPECT_EQ(error, "");
        if (built.constant == nullptr)
            return false;
        clips.assign(clipTableSize, ClipMuscleConstant());
        for (size_t c = 0; c < clipTableSize; ++c)
            clips[c].m_StopTime = c < lengths.size() ? lengths[c] : 1.0f;
        clipOverrides.assign(clipTableSize, nullptr);
        floatCurves.assign(clipTableSize, {});
        return true;
    }

    // The animation set and every record the evaluation reads; bound values may be given.
    void Bind(const ValueArrayConstant* boundValues = nullptr, const ValueArray* defaults = nullptr)
    {
        set = CreateAnimationSet(*built.constant, built.leafClips.size(), heap);
        for (size_t r = 0; r < built.leafClips.size(); ++r) {
            const size_t c = size_t(built.leafClips[r]);
            set->m_ClipConstant[r].m_Clip = clipOverrides[c] != nullptr ? clipOverrides[c] : &clips[c];
            set->m_ClipConstant[r].m_ClipIndex = built.leafClips[r];
            set->m_ClipConstant[r].m_FloatIndices = floatCurves[c].empty() ? nullptr : floatCurves[c].data();
        }
        set->m_BoundValues = const_cast<ValueArrayConstant*>(boundValues);
        set->m_IntTableStride = 4;
        bindings.m_BoundValues = boundValues;
        bindings.m_DefaultValues = defaults;
        bindings.m_Controller = built.constant;
        bindings.m_AnimationSet = set;
        state = CreateAnimatorEvaluationState(bindings, false, heap);
    }

    void Unbind()
    {
        DestroyAnimatorEvaluationState(state, heap);
        if (set != nullptr) {
            // The records' index arrays belong to the test, not the set.
            for (UInt32 c = 0; c < set->m_ClipCount; ++c)
                set->m_ClipConstant[c] = AnimationSetClip();
            DestroyAnimationSet(set, heap);
            set = nullptr;
        }
    }

    ControllerMemory& Memory() { return *state.memory->m_ControllerMemory; }
    ControllerWorkspace& Workspace() { return *state.workspace->m_ControllerWorkspace; }
    StateMachineMemory& Machine(UInt32 i = 0) { return *Memory().m_StateMachineMemory[i]; }
    StateMachineOutput& Output(UInt32 i = 0) { return *Workspace().m_StateMachineOutput[i]; }
    StateConstant& State(UInt32 machine, UInt32 state)
    {
        return *built.constant->m_StateMachineArray[machine]->m_StateConstantArray[state];
    }

    const ValueConstant& Parameter(const char* name)
    {
        const SInt32 index = FindValueIndex(built.constant->m_Values.Get(), NameID(name));
        EXPECT_GE(index, 0) << name;
        return built.constant->m_Values->m_ValueArray[size_t(index < 0 ? 0 : index)];
    }
    void SetFloat(const char* name, float value) { Memory().m_Values->m_FloatValues[Parameter(name).m_Index] = value; }
    void SetInt(const char* name, SInt32 value) { Memory().m_Values->m_IntValues[Parameter(name).m_Index] = value; }
    void SetBool(const char* name, bool value) { Memory().m_Values->m_BoolValues[Parameter(name).m_Index] = value; }
    bool GetBool(const char* name) { return Memory().m_Values->m_BoolValues[Parameter(name).m_Index]; }

    // One first pass of the state machines, advancing the first-evaluation state as the animator does.
    void StepStateMachines(float deltaTime)
    {
        ControllerMemory& memory = Memory();
        memory.m_FirstEval = memory.m_FirstEval == 0 ? 1 : 2;
        state.input->m_DeltaTime = deltaTime;
        EvaluateControllerStateMachines(*state.input, *state.memory, *state.workspace, built.constant, set);
    }

    UInt32 CurrentState(UInt32 machine = 0) { return Machine(machine).m_CurrentStateIndex; }
};

}  // namespace KinetraTest
