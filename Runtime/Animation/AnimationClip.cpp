/*
 * Stores and loads animation clips and answers timing questions about them. Transfer runs one
 * field order through every transfer kind and branches at compile time where reading, writing,
 * declaring or remapping needs different work; rotation curves take a packed form when the clip is
 * compressed. Lengths and speeds come from the muscle constant, built on demand in the clip's own
 * allocator, or from a range folded over curves and events and cached until the next
 * AwakeFromLoad. One hook shared by all clips hears of loads and cleanups, and FireAnimationEvents
 * walks the events between two times while handlers may change the list.
 */
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/GenericBindingCache.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Mesh/PackedBitVector.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Animation/Internal/AnimationShared.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using animation_internal::kTransformClassID;

// Shared by every clip; while it is null, loads and cleanups notify nobody.
AnimationClipChangedHook s_ClipChangedHook = nullptr;

// Path of the placeholder that TransferRotationCurves puts in a list before reading it; the
// leading control character keeps it unlike a transform path such as hips/spine.
constexpr const char* kAbsentMarker = "\001absent";

// Widens start and end in place, so callers begin with +infinity and -infinity: folding in (0.5,
// 2) gives 0.5 and 2, then folding in (0, 1) gives 0 and 2.
template <class Curve>
void FoldRange(const Curve& curve, float& start, float& end)
{
    const std::pair<float, float> range = curve.GetRange();
    start = std::min(start, range.first);
    end = std::max(end, range.second);
}

}  // namespace

Motion::Motion(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Users(this) {}
Motion::~Motion() = default;

// The user list is a runtime link and does not enter the stream; only the base class's fields do.
template <class TransferFunction>
void Motion::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    m_StateList.InitAsListHead();
}

AnimationClip::~AnimationClip()
{
    // Whatever states are still linked forget the list head.
    while (!m_StateList.IsListEmpty())
        m_StateList.next->RemoveFromList();
}

void AnimationClip::InitializeClass()
{
    // The stored older name comes before the current one, so a checked read of data that holds
    // m_UseCompression fills m_Compressed.
    RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterFieldRename("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::SetClipChangedHook(AnimationClipChangedHook hook) { s_ClipChangedHook = hook; }

void AnimationClip::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Marks the range as not computed. This comes before the hook call, so a hook that asks for
    // the range gets one folded from the loaded curves, not the one cached earlier.
    m_CachedRange = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    if (s_ClipChangedHook != nullptr)
        s_ClipChangedHook(this, m_StateList);
}

void AnimationClip::MainThreadCleanup()
{
    // A null clip tells the hook that the clip is going away. The call has to come before the loop
    // below, which empties the list the hook is given.
    if (s_ClipChangedHook != nullptr)
        s_ClipChangedHook(nullptr, m_StateList);
    // Each removal makes the following state the first one, so the loop ends once the list is
    // empty.
    while (!m_StateList.IsListEmpty())
        m_StateList.next->RemoveFromList();
    Super::MainThreadCleanup();
}

void AnimationClip::SetName(const char* name) { Super::SetName(name); }

float AnimationClip::GetDuration()
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime : 0.0f;
}

float AnimationClip::GetAngularSpeed() { return m_MuscleClip != nullptr ? m_MuscleClip->m_AverageAngularSpeed : 0.0f; }

Vector3f AnimationClip::GetAverageVelocity()
{
    if (m_MuscleClip == nullptr)
        return Vector3f(0, 0, 0);
    const kinetra::float4& v = m_MuscleClip->m_AverageSpeed;
    return Vector3f(v.x, v.y, v.z);
}

// Scales the linear speed by one plus the square of half the angular speed. A velocity of (3, 4,
// 0) has length 5, and with an angular speed of 2 the result is 5 * (1 + 1 * 1) = 10. Without a
// muscle constant both inputs are zero, and so is the result.
float AnimationClip::GetApparentSpeed()
{
    const Vector3f v = GetAverageVelocity();
    const float w = GetAngularSpeed();
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const double half = 0.5 * double(w);
    return float(double(length) * (1.0 + half * half));
}

bool AnimationClip::IsLooping() { return m_MuscleClip != nullptr && m_MuscleClip->m_LoopTime; }

// Hashes the attribute name of each animator float curve and looks the hash up among the value
// slots. Transfer calls this on freshly read curves to decide whether the motion names of old data
// are to be renamed.
bool AnimationClip::HasHumanCurves()
{
    for (const FloatCurve& curve : m_FloatCurves) {
        if (curve.classID != kAnimatorClassID)
            continue;
        const char* text = curve.attribute.c_str();
        const UInt32 crc = Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text)));
        // Slots 0 to 13 do not make a clip human; a single curve in a higher slot is enough.
        if (kinetra::FindValueSlotByHash(crc) > 13)
            return true;
    }
    return false;
}

std::pair<float, float> AnimationClip::GetRange()
{
    const float infinity = std::numeric_limits<float>::infinity();
    // Both ends must hold their infinity for the range to count as not computed. Curves or events
    // edited after a call here go unnoticed until AwakeFromLoad runs again.
    if (!(m_CachedRange.first == infinity && m_CachedRange.second == -infinity))
        return m_CachedRange;
    float start = infinity;
    float end = -infinity;
    for (const QuaternionCurve& curve : m_RotationCurves)
        FoldRange(curve.curve, start, end);
    for (const Vector3Curve& curve : m_PositionCurves)
        FoldRange(curve.curve, start, end);
    for (const Vector3Curve& curve : m_ScaleCurves)
        FoldRange(curve.curve, start, end);
    for (const FloatCurve& curve : m_FloatCurves)
        FoldRange(curve.curve, start, end);
    for (const PPtrCurve& curve : m_PPtrCurves) {
        // An empty vector has no front or back to read.
        if (curve.curve.empty())
            continue;
        // Only the first and last keys are looked at, so the keys have to be in time order. One
        // key at 0 with 60 samples per second gives (0, 1/60).
        start = std::min(start, curve.curve.front().time);
        end = std::max(end, curve.curve.back().time + 1.0f / m_SampleRate);
    }
    // As with the reference keys, the first and last events bound the rest only when the list is
    // sorted by time.
    if (!m_Events.empty()) {
        start = std::min(start, m_Events.front().time);
        end = std::max(end, m_Events.back().time);
    }
    if (start == infinity && end == -infinity) {
        start = 0.0f;
        end = 1.0f;
    }
    m_CachedRange = {start, end};
    return m_CachedRange;
}

// The range branch returns the end time, not the span: keys from 0.5 to 2 give 2. The muscle
// constant branch does subtract the start.
float AnimationClip::GetLength()
{
    if (!m_Legacy && m_MuscleClip != nullptr)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    return GetRange().second;
}

void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& out)
{
    // Clearing before the resize makes every entry a fresh one, so no packed data from an earlier
    // call stays in the caller's vector.
    out.clear();
    out.resize(m_RotationCurves.size());
    bool warned = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i) {
        const QuaternionCurve& curve = m_RotationCurves[i];
        // Checking key 0 is enough while keys are in time order. The small tolerance lets rounding
        // just below zero pass without a message.
        if (!warned && curve.curve.GetKeyCount() > 0 && curve.curve.GetKey(0).time < -0.00001f) {
            warned = true;
            LogMessage(FormatString("Animation Clip %s contains negative time keys. This may cause your animation to "
                                    "look wrong, as negative time keys are not supported in compressed animation "
                                    "clips!",
                                    GetName())
                           .c_str(),
                       0, "", __LINE__, kLogModeLog, GetInstanceID());
        }
        out[i].CompressQuatCurve(curve.curve, curve.path);
    }
}

void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& curves)
{
    m_RotationCurves.resize(curves.size());
    for (size_t i = 0; i < curves.size(); ++i) {
        curves[i].DecompressQuatCurve(m_RotationCurves[i].curve, m_RotationCurves[i].path);
        // Zero means the hash is not computed yet; the entry may have held another path before,
        // whose hash would no longer match.
        m_RotationCurves[i].hash = 0;
    }
}

// Going forward, fires events in (from, to]; in reverse, those in [to, from). The inclusive flag
// adds the one at from. When the times run against the direction, playback has wrapped around the
// clip, so the walk takes two passes and ignores the flag. Events must be sorted by time.
void AnimationClip::FireAnimationEvents(EventSender send, void* context, bool inclusive, bool reverse, float from,
                                        float to)
{
    // No time has passed, so even an inclusive call fires nothing.
    if (from == to)
        return;
    // The count at entry bounds every pass, so events that a handler appends are not visited in
    // this call.
    const size_t n = m_Events.size();
    // Every index is checked against the list as it is now: a handler may shorten it.
    auto fire = [&](size_t index) -> bool {
        if (index >= m_Events.size())
            return false;
        send(m_Events[index], context);
        return true;
    };
    if (!reverse && from < to) {
        for (size_t i = 0; i < n && i < m_Events.size(); ++i) {
            // The time is copied before the event fires, because the stop test below still needs
            // it when the handler has removed the element.
            const float t = m_Events[i].time;
            if ((from < t || (inclusive && from <= t)) && t <= to && !fire(i))
                return;
            if (i >= m_Events.size() || t >= to)
                return;
        }
    } else if (!reverse) {
        // Wrapped forward: first the tail after from, then the head before to. Going from 0.9 to
        // 0.1 over events at 0, 0.1, 0.5 and 0.95 fires 0.95 and then 0; the one exactly at 0.1 is
        // left out.
        for (size_t i = 0; i < n && i < m_Events.size(); ++i) {
            if (m_Events[i].time > from && !fire(i))
                return;
        }
        for (size_t i = 0; i < n && i < m_Events.size(); ++i) {
            if (m_Events[i].time < to && !fire(i))
                return;
        }
    } else if (to < from) {
        // The decrement inside the condition visits n - 1 down to 0 without letting the unsigned
        // index go below zero in the body.
        for (size_t k = n; k-- > 0;) {
            if (k >= m_Events.size())
                return;
            const float t = m_Events[k].time;
            if (to <= t && (t < from || (inclusive && t <= from)) && !fire(k))
                return;
            if (t <= to)
                return;
        }
    } else {
        // Wrapped in reverse: from from back to the start of the clip, then from its end back to
        // to, both strictly.
        for (size_t k = n; k-- > 0;) {
            if (k >= m_Events.size())
                return;
            if (m_Events[k].time < from && !fire(k))
                return;
        }
        for (size_t k = n; k-- > 0;) {
            if (k >= m_Events.size())
                return;
            if (m_Events[k].time > to && !fire(k))
                return;
        }
    }
}

// Builds the constant once; later transfers fill the same object. m_MuscleClipSize has to hold its
// final value before the call, since the reservation uses it.
void AnimationClip::EnsureMuscleConstant()
{
    if (m_MuscleClip != nullptr)
        return;
    // The recorded size lets a read place the whole constant in one chunk (a damaged size sets aside no more than
    // the limit).
    m_MuscleClipAllocator.ReserveRecorded(m_MuscleClipSize);
    m_MuscleClip = m_MuscleClipAllocator.Construct<kinetra::ClipMuscleConstant>();
}

// Both lists have a place in the stream whatever m_Compressed says, except that the option leaves
// out the packed one. Reader and writer must agree on the option, or a native read takes the
// following fields from the wrong bytes. Remapping has no work here, as these curves hold no
// object references.
template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    const bool omitPacked = m_Compressed && transfer.HasFlag(kOmitCompressedRotationCurves);
    if constexpr (kIsRemapKind<TransferFunction>) {
        (void)omitPacked;
    } else if constexpr (TransferFunction::kIsReading) {
        if (m_Compressed) {
            QuaternionCurves dropped;
            transfer.Transfer(dropped, "m_RotationCurves", 1);
            if (!omitPacked) {
                // A checked read that finds no stored list leaves the marker in place.
                std::vector<CompressedAnimationCurve> packed(1);
                // Two unusual values together mark the placeholder, so a genuine list of one entry
                // is not taken for it. When the list is absent, the rotation curves stay as they
                // were.
                packed[0].m_Path = kAbsentMarker;
                packed[0].m_PreInfinity = std::numeric_limits<SInt32>::min();
                transfer.Transfer(packed, "m_CompressedRotationCurves", 1);
                const bool found = !(packed.size() == 1 && packed[0].m_Path == kAbsentMarker &&
                                     packed[0].m_PreInfinity == std::numeric_limits<SInt32>::min());
                if (found)
                    DecompressRotationCurves(packed);
            }
        } else {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", 1);
            std::vector<CompressedAnimationCurve> dropped;
            transfer.Transfer(dropped, "m_CompressedRotationCurves", 1);
        }
    } else {
        // Writing and declaring: the compressed clip stores an empty plain list.
        if (m_Compressed) {
            QuaternionCurves empty;
            transfer.Transfer(empty, "m_RotationCurves", 1);
            if (!omitPacked) {
                std::vector<CompressedAnimationCurve> packed;
                // Declaring needs only the element layout, so the packing work is left to actual
                // writes.
                if constexpr (TransferFunction::kIsWriting)
                    CompressRotationCurves(packed);
                transfer.Transfer(packed, "m_CompressedRotationCurves", 1);
            }
        } else {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", 1);
            std::vector<CompressedAnimationCurve> empty;
            transfer.Transfer(empty, "m_CompressedRotationCurves", 1);
        }
    }
}

// Walks the flat value array and makes one binding per position, rotation, scale or single value.
// With a position at 0, a quaternion at 3 and a plain value at 7, k goes 0, 3, 7, 8 and three
// bindings result.
void AnimationClip::AppendValueArrayBindings()
{
    const kinetra::Clip* clip = m_MuscleClip != nullptr ? m_MuscleClip->m_Clip.Get() : nullptr;
    const kinetra::ValueArrayConstant* values = clip != nullptr ? clip->m_Binding.Get() : nullptr;
    if (values == nullptr)
        return;
    const kinetra::BlobArray<kinetra::ValueConstant>& items = values->m_ValueArray;
    for (size_t k = 0; k < items.size();) {
        StoredGenericBinding binding;
        const UInt32 type = items[k].m_TypeID;
        size_t step = 1;
        // Only the X component's type is recognised; the step then passes over the others unread,
        // so the components of a group must be adjacent with X first.
        if (type == kinetra::GetValueTypeIDPositionX() || type == kinetra::GetValueTypeIDScaleX() ||
            type == kinetra::GetValueTypeIDQuaternionX()) {
            binding.path = items[k].m_ID;
            binding.classID = kTransformClassID;
            if (type == kinetra::GetValueTypeIDPositionX()) {
                binding.attribute = 1;
                step = 3;
            } else if (type == kinetra::GetValueTypeIDQuaternionX()) {
                binding.attribute = 2;
                step = 4;
            } else {
                binding.attribute = 3;
                step = 3;
            }
        } else {
            // A plain value is identified by its attribute alone, and path keeps its default.
            binding.attribute = items[k].m_ID;
            binding.classID = kAnimatorClassID;
        }
        m_ClipBindingConstant.genericBindings.push_back(binding);
        k += step;
    }
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(6);
    transfer.Transfer(m_Legacy, "m_Legacy");
    // Read before the rotation curves, because TransferRotationCurves picks the list to use from
    // this flag.
    transfer.Transfer(m_Compressed, "m_Compressed", 16);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", 16);
    transfer.AlignTo4();
    TransferRotationCurves(transfer);
    // Remapping visits only the object references and returns, leaving all other data alone. A new
    // reference field has to be added here as well as to the stored layout.
    if constexpr (kIsRemapKind<TransferFunction>) {
        for (FloatCurve& curve : m_FloatCurves)
            transfer.Transfer(curve.script, "script", 1);
        for (PPtrCurve& curve : m_PPtrCurves) {
            for (PPtrKeyframe& key : curve.curve)
                transfer.Transfer(key.value, "value", 1);
            transfer.Transfer(curve.script, "script", 1);
        }
        for (StoredGenericBinding& binding : m_ClipBindingConstant.genericBindings) {
            // The binding keeps its script as a bare instance ID, so it is wrapped in a PPtr for
            // the remap and the result is stored back.
            PPtr<Object> script = PPtr<Object>::FromInstanceID(binding.script);
            transfer.Transfer(script, "script");
            binding.script = script.GetInstanceID();
        }
        for (PPtr<Object>& reference : m_ClipBindingConstant.pptrCurveMapping)
            transfer.Transfer(reference, "data");
        for (AnimationEvent& event : m_Events)
            transfer.Transfer(event.objectReferenceParameter, "objectReferenceParameter", 1);
        return;
    } else {
        transfer.Transfer(m_PositionCurves, "m_PositionCurves", 1);
        transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", 1);
        transfer.Transfer(m_FloatCurves, "m_FloatCurves", 1);
        transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", 1);
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        transfer.Transfer(m_Bounds, "m_Bounds");
        if constexpr (kIsCheckedReadKind<TransferFunction>) {
            // Needs the float curves already read, since HasHumanCurves inspects them.
            if (transfer.StoredVersionAtMost(4) && !HasHumanCurves()) {
                static const char* const kRenames[7][2] = {
                    {"MotionT.x", "RootT.x"}, {"MotionT.y", "RootT.y"}, {"MotionT.z", "RootT.z"},
                    {"MotionQ.x", "RootQ.x"}, {"MotionQ.y", "RootQ.y"}, {"MotionQ.z", "RootQ.z"},
                    {"MotionQ.w", "RootQ.w"},
                };
                for (FloatCurve& curve : m_FloatCurves) {
                    if (curve.classID != kAnimatorClassID)
                        continue;
                    for (const auto& rename : kRenames) {
                        if (curve.attribute == rename[0]) {
                            curve.attribute = rename[1];
                            // The attribute has changed, so a hash made from the old name must not
                            // be kept.
                            curve.hash = 0;
                            break;
                        }
                    }
                }
            }
            if (transfer.StoredVersionAtMost(5)) {
                // The default stays in place when the field is not stored, which makes such a clip
                // legacy. The result replaces the m_Legacy value read above.
                SInt32 animationType = 1;
                transfer.Transfer(animationType, "m_AnimationType");
                m_Legacy = animationType == 1;
            }
        }
        transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
        // Writing a clip without a constant therefore creates a default one on it; declaring a
        // type tree leaves the clip unchanged and uses the temporary below.
        if constexpr (!kIsTypeTreeKind<TransferFunction>)
            EnsureMuscleConstant();
        if (m_MuscleClip != nullptr) {
            void* const previousUserData = transfer.GetUserData();
            // Passes the clip's allocator along to the constant's transfer. The cast to the base
            // comes first because a void pointer keeps no type: whoever takes it back must name
            // the same one.
            transfer.SetUserData(static_cast<kinetra::memory::Allocator*>(&m_MuscleClipAllocator));
            transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
            // Restored so that later fields, and the caller, see the user data that was set
            // before.
            transfer.SetUserData(previousUserData);
        } else {
            kinetra::ClipMuscleConstant declared;
            transfer.Transfer(declared, "m_MuscleClip");
        }
        transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
        // Data that stores no bindings of its own gets them from its value array. Data that stores them (every
        // clip this layout writes stores one per value) keeps exactly those, as the native read does: deriving
        // them again would bind every value twice.
        if constexpr (kIsCheckedReadKind<TransferFunction>) {
            if (m_ClipBindingConstant.genericBindings.empty())
                AppendValueArrayBindings();
        }
        transfer.Transfer(m_Events, "m_Events", 1);
        if constexpr (TransferFunction::kIsReading) {
            // The keys were just replaced, so what a curve cached from its former keys no longer
            // applies.
            for (QuaternionCurve& curve : m_RotationCurves)
                curve.curve.InvalidateCache();
            for (Vector3Curve& curve : m_PositionCurves)
                curve.curve.InvalidateCache();
            for (Vector3Curve& curve : m_ScaleCurves)
                curve.curve.InvalidateCache();
        }
    }
}

// The Transfer bodies are templates defined in this source file, so the kinds used elsewhere have
// to be instantiated here.
VEXIL_IMPLEMENT_OBJECT_CLASS(Motion, 207, true)
VEXIL_IMPLEMENT_OBJECT_CLASS(AnimationClip, 74, false)
VEXIL_INSTANTIATE_TRANSFERS(AnimationClip)
