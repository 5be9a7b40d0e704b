#pragma once
// Motion (207, abstract) and AnimationClip (74): keyframed curves of transform positions, rotations and scales,
// float and object-reference curves, events, sample rate, wrap mode, bounds and the muscle constant. Loaded
// from serialized files in every transfer kind (stored as "AnimationClip" version 6; older layouts through the
// checked read), played by the legacy Animation component. Rotation curves are plain in memory; a compressed
// clip stores them packed. Main thread.
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/UserList.h"
#include "Runtime/Transil/TransilScript.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class AnimationState;
class CompressedAnimationCurve;

// Transfer option: a compressed clip's packed rotation list is left out of the stream.
constexpr UInt32 kOmitCompressedRotationCurves = 0x2000000;

struct QuaternionCurve {
    std::string path;
    AnimationCurveTpl<Quaternionf> curve;
    UInt32 hash = 0;  // the binding hash, computed on first use

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct Vector3Curve {
    std::string path;
    AnimationCurveTpl<Vector3f> curve;
    UInt32 hash = 0;

    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

// The stored form of a curve bound to a property by name: the curve, then its attribute, path, class and script.
template <class TransferFunction, class BoundCurve>
void TransferBoundCurve(TransferFunction& transfer, BoundCurve& bound)
{
    transfer.Transfer(bound.curve, "curve");
    transfer.Transfer(bound.attribute, "attribute");
    transfer.Transfer(bound.path, "path");
    transfer.Transfer(bound.classID, "classID");
    transfer.Transfer(bound.script, "script", 1);
}

struct FloatCurve {
    AnimationCurve curve;
    std::string attribute;
    std::string path;
    SInt32 classID = 0;
    PPtr<TransilScript> script;
    UInt32 hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBoundCurve(transfer, *this);
    }
};

struct PPtrKeyframe {
    float time = 0;
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value", 1);
    }
};

struct PPtrCurve {
    std::vector<PPtrKeyframe> curve;
    std::string attribute;
    std::string path;
    SInt32 classID = 0;
    PPtr<TransilScript> script;

    static const char* GetTypeString() { return "PPtrCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBoundCurve(transfer, *this);
    }
};

// One event: a script method and its parameters at a clip time. The last three are set only while the event is
// delivered.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0;
    SInt32 intParameter = 0;
    SInt32 messageOptions = 0;
    AnimationState* stateSender = nullptr;
    const void* animatorStateInfo = nullptr;
    const void* animatorClipInfo = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter", 1);
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// The stored binding of a clip: one record per animated value, and the object references of the curves.
struct StoredGenericBinding : GenericBinding {
    static const char* GetTypeString() { return "GenericBinding"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        PPtr<Object> scriptReference = PPtr<Object>::FromInstanceID(script);
        transfer.Transfer(scriptReference, "script");
        script = scriptReference.GetInstanceID();
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};

struct AnimationClipBindingConstant {
    std::vector<StoredGenericBinding> genericBindings;
    std::vector<PPtr<Object>> pptrCurveMapping;

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};

class Motion : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(Motion, NamedObject)
public:
    Motion(MemoryLabel label, ObjectCreationMode mode);
    ~Motion() override;

    virtual float GetDuration() = 0;
    virtual float GetAngularSpeed() = 0;
    virtual Vector3f GetAverageVelocity() = 0;
    virtual float GetApparentSpeed() = 0;
    virtual bool IsLooping() = 0;
    virtual bool HasHumanCurves() = 0;
    virtual bool IsLegacy() = 0;

    // The controllers that play the motion, linked both ways: they hear "OnDidModifyMotion" through it.
    UserList& GetUserList() { return m_Users; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    UserList m_Users;
};

// The hook the legacy animation module installs: (clip or null, the clip's state list).
typedef void (*AnimationClipChangedHook)(class AnimationClip* clip, ListNode<AnimationState>& states);

class AnimationClip : public Motion {
    VEXIL_DECLARE_OBJECT_CLASS(AnimationClip, Motion)
public:
    typedef std::vector<QuaternionCurve> QuaternionCurves;
    typedef std::vector<Vector3Curve> Vector3Curves;
    typedef std::vector<FloatCurve> FloatCurves;
    typedef std::vector<PPtrCurve> PPtrCurves;
    typedef std::vector<AnimationEvent> Events;

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;
    void SetName(const char* name) override;

    float GetDuration() override;
    float GetAngularSpeed() override;
    Vector3f GetAverageVelocity() override;
    float GetApparentSpeed() override;
    bool IsLooping() override;
    bool HasHumanCurves() override;
    bool IsLegacy() override { return m_Legacy; }

    // (start, end) over every curve's keys, the object-reference keys (the last one lasting one sample) and the
    // events; (0, 1) when nothing contributes. Computed after each load and cached.
    std::pair<float, float> GetRange();
    // Not legacy with a muscle constant: its stop minus start time; otherwise the end of the range.
    float GetLength();
    bool HasAnimationEvents() const { return !m_Events.empty(); }
    // The muscle constant when there is one of a recorded size.
    kinetra::ClipMuscleConstant* GetMuscleClip() const { return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr; }
    kinetra::ClipMuscleConstant* GetMuscleConstant() const { return m_MuscleClip; }
    // Where the muscle constant and everything it links lives (released with the clip).
    kinetra::memory::Allocator& GetMuscleClipAllocator() { return m_MuscleClipAllocator; }
    // Takes a constant built in that allocator (a builder's output) and the byte size a read reserves for it.
    void SetMuscleClip(kinetra::ClipMuscleConstant* constant, UInt32 size)
    {
        m_MuscleClip = constant;
        m_MuscleClipSize = size;
    }

    // Packs every rotation curve (warning once about negative key times) / unpacks a stored list into them.
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& out);
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& curves);

    // Fires through FireAnimationEvent the events passed between two times, for the animator. A handler that
    // shortens the list ends the walk at the list's new end.
    typedef bool (*EventSender)(AnimationEvent& event, void* context);
    void FireAnimationEvents(EventSender send, void* context, bool inclusive, bool reverse, float from, float to);

    static void SetClipChangedHook(AnimationClipChangedHook hook);
    ListNode<AnimationState>& GetStateList() { return m_StateList; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    SInt32 m_WrapMode = 0;
    bool m_Legacy = false;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    AABB m_Bounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    UInt32 m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;

private:
    void EnsureMuscleConstant();
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    void AppendValueArrayBindings();

    ListNode<AnimationState> m_StateList;
    kinetra::memory::ChainedAllocator m_MuscleClipAllocator{4096};
    kinetra::ClipMuscleConstant* m_MuscleClip = nullptr;
    // (+infinity, -infinity): not computed; only a load marks it so.
    std::pair<float, float> m_CachedRange{0.0f, 0.0f};
};
