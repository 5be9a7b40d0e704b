/*
 * Reads, writes, checks and tears down a controller constant that lives in the controller's own
 * chained allocator, along with the name table, clip list and behaviour tables stored beside it.
 * Transfer ends a read by validating the constant; AwakeFromLoad then links the clips and builds
 * the bindings, which supply the animation set. Constant, bindings and set are dropped together
 * before the allocator is released. Users hear the same message when a clip changes, when a
 * controller holding a constant is read again and when it is cleaned up.
 */
#include "Runtime/Animator/AnimatorController.h"

#include "Runtime/Animator/Internal/NameTable.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/StoredArrayTransfer.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Transil/TransilBehaviour.h"

namespace {

// Stores the ranges under the type name "map" although memory holds a plain vector; the elements
// call themselves "pair" with first and second, as a map's entries would. The reference lets a
// read fill the caller's vector directly.
struct StoredBehaviourRanges {
    std::vector<StateBehaviourRange>& ranges;

    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStoredArray(transfer, ranges, [](TransferFunction&, StateBehaviourRange&) {});
    }
};

// The behaviour entry of version 4 and before: only its behaviour is kept.
struct StoredStateMachineBehaviourInfo {
    PPtr<TransilBehaviour> m_Behaviour;

    static const char* GetTypeString() { return "StateMachineBehaviourInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Behaviour, "m_Behaviour");
    }
};

// The cast is unchecked and relies on InitializeClass registering this handler for
// AnimatorController's class ID.
void ForwardMotionChange(Object* receiver, int, MessageData&)
{
    // A clip of the controller changed: its users rebind; the constant stays.
    MessageData data;
    static_cast<AnimatorController*>(receiver)->GetUserList().SendMessage(kOnDidModifyAnimatorController, data);
}

}  // namespace

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Users(this), m_ClipLinks(this)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController() = default;

// The message carries no details, so the controller must already be in the state its users should
// see when this is called.
void RuntimeAnimatorController::NotifyUsers()
{
    MessageData data;
    m_Users.SendMessage(kOnDidModifyAnimatorController, data);
}

// Rebuilds all links, so a second call does not double them. Links are made per list entry, not
// per distinct clip: walk, walk, run, null gives three, two of them to walk.
void RuntimeAnimatorController::UpdateClipLinks()
{
    m_ClipLinks.Clear();
    const std::vector<PPtr<AnimationClip>> clips = CopyAnimationClips();
    m_ClipLinks.Reserve(clips.size());
    for (const PPtr<AnimationClip>& clip : clips) {
        if (AnimationClip* resolved = clip)
            AddMutualLink(resolved->GetUserList(), m_ClipLinks);
    }
}

void RuntimeAnimatorController::MainThreadCleanup()
{
    // Must come before m_Users.Clear(), which would leave nobody to tell.
    NotifyUsers();
    m_ClipLinks.Clear();
    m_Users.Clear();
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void RuntimeAnimatorController::Transfer(TransferFunction& transfer)
{
    // Users and clip links are not stored; UpdateClipLinks makes the latter again after a load.
    Super::Transfer(transfer);
}

template <class TransferFunction>
void StateMachineBehaviourVectorDescription::Transfer(TransferFunction& transfer)
{
    // Each range selects entries of the index list below: start 3 and count 2 mean entries 3 and
    // 4.
    StoredBehaviourRanges ranges{m_StateMachineBehaviourRanges};
    transfer.Transfer(ranges, "m_StateMachineBehaviourRanges");
    transfer.Transfer(m_StateMachineBehaviourIndices, "m_StateMachineBehaviourIndices");
}

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

AnimatorController::~AnimatorController() = default;

void AnimatorController::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyMotion, &ForwardMotionChange, kMessageParameterNone);
    // The stored name comes first, then the current one: m_LayerArray is what the constant calls
    // the field now.
    RegisterFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterFieldRename("StateConstant", "m_ID", "m_PathID");
}

void AnimatorController::ReleaseConstant()
{
    m_AnimationSet = nullptr;
    m_Bindings = nullptr;
    m_Controller = nullptr;
    m_Allocator.Release();
}

// Clip indices are checked against the size of m_AnimationClips, so the list must be filled before
// this runs.
void AnimatorController::ValidateConstant()
{
    if (m_Controller == nullptr)
        return;
    std::string field;
    if (kinetra::ValidateControllerConstant(*m_Controller, m_AnimationClips.size(), &field))
        return;
    const std::string message = std::string("The AnimatorController '") + GetName() + "' is damaged (" + field +
                                " points outside its data); it loads as an empty controller.";
    VEXIL_ERROR_OBJECT(message.c_str(), GetInstanceID());
    // Release before Construct: the empty constant comes from the same allocator and would be
    // freed with the old one if the order were swapped. Names, clips and behaviours stay.
    ReleaseConstant();
    m_Controller = m_Allocator.Construct<kinetra::ControllerConstant>();
}

void AnimatorController::SetConstant(kinetra::ControllerConstant* constant, UInt32 size)
{
    // Only the pointers are dropped. ReleaseConstant would also free the new constant, which
    // already lives in this allocator.
    m_AnimationSet = nullptr;
    m_Bindings = nullptr;
    m_Controller = constant;
    m_ControllerSize = size;
    ValidateConstant();
}

void AnimatorController::SetConstantToWrite(kinetra::ControllerConstant* constant, UInt32 size)
{
    m_AnimationSet = nullptr;
    m_Bindings = nullptr;
    m_Controller = constant;
    m_ControllerSize = size;
}

void AnimatorController::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A set that exists marks a repeated call. ReleaseConstant nulls it, so the first call after
    // an in-place read builds again.
    if (m_AnimationSet != nullptr || m_Controller == nullptr)
        return;
    UpdateClipLinks();
    m_Bindings = CreateAnimationSetBindings(*m_Controller, m_AnimationClips, m_Allocator);
    m_AnimationSet = m_Bindings != nullptr ? m_Bindings->animationSet : nullptr;
}

void AnimatorController::MainThreadCleanup()
{
    // Released before the base cleanup sends its message, so users that ask for the constant then
    // get null.
    ReleaseConstant();
    m_TOS.clear();
    m_AnimationClips.clear();
    m_StateMachineBehaviours.clear();
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges.clear();
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourIndices.clear();
    m_MultiThreadedStateMachine = true;
    Super::MainThreadCleanup();
}

std::string AnimatorController::StringFromID(UInt32 id) const
{
    const auto found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : std::string();
}

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(5);
    if constexpr (TransferFunction::kIsReading) {
        // A read in place starts a fresh blob: what was built on the old one goes, and the users rebind.
        if (m_Controller != nullptr) {
            ReleaseConstant();
            // Sent after the release, so GetAsset answers null during the message. A first read
            // has no constant and tells nobody.
            NotifyUsers();
        }
    }
    void* const previousUserData = transfer.GetUserData();
    // User data is an untyped pointer, hence the explicit cast to the base allocator type. The
    // previous value is put back once the constant is done.
    transfer.SetUserData(static_cast<kinetra::memory::Allocator*>(&m_Allocator));
    // Must precede the constant: on a read this size decides how much the allocator reserves.
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    if constexpr (!kIsTypeTreeKind<TransferFunction> && !kIsRemapKind<TransferFunction>) {
        // Reads get here with null after the release above. Writing a controller without a
        // constant also creates an empty one, which it keeps.
        if (m_Controller == nullptr) {
            m_Allocator.ReserveRecorded(m_ControllerSize);
            m_Controller = m_Allocator.Construct<kinetra::ControllerConstant>();
        }
    }
    if constexpr (!kIsRemapKind<TransferFunction>) {
        if (m_Controller != nullptr) {
            transfer.Transfer(*m_Controller, "m_Controller");
        } else {
            // A type tree pass may meet a controller without a constant; a temporary describes the
            // layout and leaves the allocator alone.
            kinetra::ControllerConstant declared;
            transfer.Transfer(declared, "m_Controller");
        }
    }
    transfer.SetUserData(previousUserData);

    animator_internal::TransferNameTable(transfer, m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Transfer(m_StateMachineBehaviourVectorDescription, "m_StateMachineBehaviourVectorDescription");
    transfer.Transfer(m_StateMachineBehaviours, "m_StateMachineBehaviours");
    transfer.AlignTo4();
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Old entries are appended in stored order, so 30, 10, 20 stays 30, 10, 20.
        if (transfer.StoredVersionAtMost(4)) {
            std::vector<StoredStateMachineBehaviourInfo> old;
            transfer.Transfer(old, "m_Behaviours");
            for (const StoredStateMachineBehaviourInfo& info : old)
                m_StateMachineBehaviours.push_back(info.m_Behaviour);
        }
    }
    transfer.Transfer(m_MultiThreadedStateMachine, "m_MultiThreadedStateMachine", 1);
    // Comes last because the check needs the clip count and its error needs the name.
    if constexpr (TransferFunction::kIsReading)
        ValidateConstant();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(RuntimeAnimatorController, 93, true)
VEXIL_IMPLEMENT_OBJECT_CLASS(AnimatorController, 91, false)
VEXIL_INSTANTIATE_TRANSFERS(RuntimeAnimatorController)
VEXIL_INSTANTIATE_TRANSFERS(AnimatorController)
