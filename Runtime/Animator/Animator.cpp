/*
 * Animates one object: binds an avatar and a controller to a transform hierarchy, evaluates state
 * machines and layers, and writes the result to transforms, properties and scripts. Bind builds
 * the evaluation block that the other steps work on, and Unbind takes it down. Script messages can
 * cause an unbind in the middle of a step, so code that has called out tests IsInitialized again
 * before it touches the block. State machines run on the main thread or in EvaluateJob, always
 * ahead of the layers. Recording and playback replace the memory inside the same block.
 */
#include "Runtime/Animator/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvents.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarRoot.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/LayerEvaluation.h"
#include "Runtime/Kinetra/StateMachineEvaluation.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRendererClassIDForAnimator = 25;
constexpr UInt32 kBehaviourCloneHideFlags = 61;

void AnimatorOnTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->OnTransformChanged(data.GetInt());
}

// Handles changes of the controller, a motion or the avatar. The binding holds pointers obtained
// from those assets, so it is dropped at once; EnsureBound builds it again when it is next needed.
void AnimatorOnAssetModified(Object* receiver, int, MessageData&) { static_cast<Animator*>(receiver)->Unbind(); }

void AnimatorOnComponentAdded(Object* receiver, int, MessageData& data)
{
    Object* added = data.GetObject();
    // The new renderer must take part in the visibility test, and SetupCulling rebuilds the whole
    // list rather than adding one entry.
    if (added != nullptr && IsDerivedFromClassID(added->GetClassID(), kRendererClassIDForAnimator))
        static_cast<Animator*>(receiver)->SetupCulling();
}

// Walks depth first, parent before children, and takes at most one renderer from each game object.
// A transform without a game object adds nothing, but its children are still visited.
void CollectAnimatorRenderers(Transform& transform, std::vector<Renderer*>& renderers)
{
    if (Vexil::GameObject* gameObject = transform.GetGameObjectPtr()) {
        if (auto* renderer = static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(kRendererClassIDForAnimator)))
            renderers.push_back(renderer);
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectAnimatorRenderers(transform.GetChild(i), renderers);
}

// The controller's m_FirstEval counts up: 0 until an input with a nonzero delta is prepared, then
// 1, then 2 once root motion has been applied. Messages go out from 1 on.
bool ShouldSendAnimatorMessages(const kinetra::ControllerMemory* memory)
{
    return memory != nullptr && memory->m_FirstEval != 0;
}

// Expects exactly one message, not a combined mask: two bits together match no case and give -1,
// which the dispatcher reports as unknown.
int MethodSlotOfMessage(UInt32 id)
{
    switch (id) {
    case kinetra::kOnStateEnter:
        return kScriptOnStateEnter;
    case kinetra::kOnStateExit:
        return kScriptOnStateExit;
    case kinetra::kOnStateUpdate:
        return kScriptOnStateUpdate;
    case kinetra::kOnStateMove:
        return kScriptOnStateMove;
    case kinetra::kOnStateIK:
        return kScriptOnStateIK;
    case kinetra::kOnStateMachineEnter:
        return kScriptOnStateMachineEnter;
    case kinetra::kOnStateMachineExit:
        return kScriptOnStateMachineExit;
    default:
        return -1;
    }
}

// Behaviours are kept as IDs and looked up at each use, so callers must handle null for one that
// no longer exists.
TransilBehaviour* ResolveBehaviour(SInt32 instanceID) { return PPtr<TransilBehaviour>::FromInstanceID(instanceID); }

// Creation and destruction of the instances both ask this, and the answers must agree: a shared
// behaviour is stored under its own ID, and destroying it would take it away from the other
// animators. Without a script cache it counts as not shared.
bool IsSharedBetweenAnimators(const TransilBehaviour& behaviour)
{
    const TransilScriptCache* cache = behaviour.GetScriptCache();
    return cache != nullptr && cache->sharedBetweenAnimators;
}

}  // namespace

// Blocks inside the chain are not given back one by one; only pointers outside every chunk go to
// the heap. The range is half open: a chunk at 0x1000 of size 0x100 covers 0x1000 to 0x10FF, and
// 0x1100 is looked for in the next chunk. The search is linear in the number of chunks.
void AnimatorMemoryAllocator::Deallocate(void* pointer)
{
    const auto* at = static_cast<const UInt8*>(pointer);
    for (const kinetra::memory::ChainedAllocator::Chunk* chunk = m_Chain.GetFirstChunk(); chunk != nullptr;
         chunk = chunk->next) {
        if (at >= chunk->start && at < chunk->start + chunk->size)
            return;
    }
    m_Heap.Deallocate(pointer);
}

// The checksum covers the characters without the terminator and is returned as a signed number:
// 0xFFFFFFFE comes out as -2, and the parameter lookup casts it back to the same bits. Null and
// empty names both give 0.
SInt32 AnimatorStringToHash(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    return SInt32(Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name))));
}

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Allocator(kMemAnimation), m_AvatarLink(this), m_ControllerLink(this)
{
}

Animator::~Animator()
{
    // The manager must not keep a pointer to a dead animator, and the renderers' callbacks carry
    // this pointer too, so both registrations end here.
    if (m_NormalListIndex != -1 || m_PhysicsListIndex != -1)
        RemoveFromManager();
    Unbind();
    ClearRenderers();
}

// The order of the calls is the stored layout, so moving a field breaks existing data. A remap
// pass visits only the two references, since the plain values hold no IDs.
template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_CullingMode, "m_CullingMode");
        transfer.Transfer(m_UpdateMode, "m_UpdateMode");
        if constexpr (kIsCheckedReadKind<TransferFunction>) {
            // Older data said whether it animates physics; that decides the update mode.
            if (transfer.StoredVersionAtMost(2)) {
                // Runs after m_UpdateMode has been read, so the older flag wins. Data of version 2
                // with the flag set ends as kUpdateFixedDelta; if the field is absent, the false
                // set here gives kUpdateScaledDelta.
                bool animatePhysics = false;
                transfer.Transfer(animatePhysics, "m_AnimatePhysics");
                m_UpdateMode = animatePhysics ? kUpdateFixedDelta : kUpdateScaledDelta;
            }
        }
        transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", 0x800000);
        transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", 0x800000);
        transfer.AlignTo4();
        transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", 0x800000);
        transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
        transfer.AlignTo4();
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Animator, 95, false)

void Animator::InitializeClass()
{
    const int id = GetClassIDStatic();
    RegisterMessageHandler(id, kOnTransformChanged, &AnimatorOnTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(id, kOnDidModifyAnimatorController, &AnimatorOnAssetModified, kMessageParameterNone);
    RegisterMessageHandler(id, kOnDidModifyMotion, &AnimatorOnAssetModified, kMessageParameterNone);
    RegisterMessageHandler(id, kOnDidModifyAvatar, &AnimatorOnAssetModified, kMessageParameterNone);
    RegisterMessageHandler(id, kOnDidAddComponent, &AnimatorOnComponentAdded, 2);
    // Manager and skeleton hooks live as long as the class does; CleanupClass removes them in the
    // opposite order.
    CreateAnimatorManager();
    InstallSkeletonHooks(true);
}

void Animator::CleanupClass()
{
    InstallSkeletonHooks(false);
    DestroyAnimatorManager();
}

void Animator::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    const bool physics = m_UpdateMode == kUpdateFixedDelta;
    const bool listed = m_NormalListIndex != -1 || m_PhysicsListIndex != -1;
    // Loading may have changed the update mode of an animator that is already listed. One in the
    // normal list whose mode is now kUpdateFixedDelta has no physics index, so it leaves here and
    // UpdateManagerRegistration adds it again below.
    if (listed && (physics ? m_PhysicsListIndex == -1 : m_NormalListIndex == -1))
        RemoveFromManager();
    Bind();
    SetupCulling();
    UpdateManagerRegistration();
}

void Animator::MainThreadCleanup()
{
    // Both links are cleared before the base class cleans up, so that neither asset's user list
    // still refers to this animator.
    m_AvatarLink.Clear();
    m_ControllerLink.Clear();
    Super::MainThreadCleanup();
}

void Animator::Reset()
{
    Super::Reset();
    m_CullingMode = kAnimateAlways;
    m_ApplyRootMotion = false;
    m_UpdateMode = kUpdateScaledDelta;
    m_HasTransformHierarchy = true;
}

void Animator::Deactivate(int operation)
{
    Super::Deactivate(operation);
    // Counterpart of the Bind and SetupCulling calls in AwakeFromLoad, both of which do nothing
    // for an inactive object.
    Unbind();
    ClearRenderers();
}

void Animator::AddToManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->Add(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->Remove(*this);
}

// Acts only when the wanted state and the present one differ, so it may be called after any change
// without listing the animator twice. An index of -1 means not in that list.
void Animator::UpdateManagerRegistration()
{
    const bool should = !m_Controller.IsNull() && IsAddedToManager();
    const bool listed = m_NormalListIndex != -1 || m_PhysicsListIndex != -1;
    if (listed && !should)
        RemoveFromManager();
    else if (should && !listed)
        AddToManager();
}

// ---- Binding ----

Transform& Animator::OwnTransform() const { return *GetGameObject().GetTransformPtr(); }

// Makes one attempt. Bind can stop early, for example when there is no controller, so the return
// value has to be checked.
bool Animator::EnsureBound()
{
    if (!IsInitialized())
        Bind();
    return IsInitialized();
}

// Falls back to the animator's own transform when there is no avatar, when its skeleton is missing
// or empty, and when no matching root is found, so the result is always a valid reference.
Transform& Animator::GetBindingRoot()
{
    Transform& own = OwnTransform();
    Avatar* avatar = m_Avatar;
    const kinetra::AvatarConstant* constant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    const kinetra::Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr || skeleton->m_NodeCount == 0)
        return own;
    const UInt32* names =
        constant->m_SkeletonNameIDArray.m_Count != 0 ? constant->m_SkeletonNameIDArray.data() : nullptr;
    Transform* found =
        FindAvatarRoot(*skeleton, names, constant->m_SkeletonNameIDArray.m_Count, own, m_HasTransformHierarchy);
    return found != nullptr ? *found : own;
}

// Each stage needs the one before it: avatar constant, root, avatar bindings, controller, generic
// bindings, evaluation block, behaviours. An early return keeps what has been built so far, and
// the next Unbind frees it. An inactive object is turned away before Unbind, so the call then
// changes nothing.
void Animator::Bind()
{
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    Unbind();
    // The destructor ends the allocator's binding phase on every way out, including the early
    // returns below.
    struct BindingScope {
        AnimatorMemoryAllocator& allocator;
        explicit BindingScope(AnimatorMemoryAllocator& a) : allocator(a) { allocator.BeginBinding(); }
        ~BindingScope() { allocator.EndBinding(); }
        BindingScope(const BindingScope&) = delete;
        BindingScope& operator=(const BindingScope&) = delete;
    } binding(m_Allocator);

    Avatar* avatar = m_Avatar;
    if (avatar != nullptr) {
        m_AvatarConstant = avatar->GetAsset();
        avatar->GetUserList().AddUser(m_AvatarLink);
    }
    if (m_AvatarConstant == nullptr) {
        // Without an avatar asset an empty constant stands in, so that a controller can still be
        // bound. The flag records that this one belongs to the animator; a constant from an asset
        // must never be freed here.
        m_AvatarConstant = m_Allocator.Construct<kinetra::AvatarConstant>();
        m_OwnsDefaultAvatar = m_AvatarConstant != nullptr;
    }
    Transform& root = GetBindingRoot();
    m_BindingRoot = &root;
    if (m_AvatarConstant != nullptr) {
        m_AvatarBindings = m_HasTransformHierarchy
                               ? BuildAvatarTransformBinding(root, m_AvatarConstant, m_Allocator)
                               : BuildStrippedAvatarTransformBinding(root, *m_AvatarConstant, m_Allocator);
    }

    RuntimeAnimatorController* controller = m_Controller;
    if (controller == nullptr || m_AvatarConstant == nullptr)
        return;
    controller->GetUserList().AddUser(m_ControllerLink);
    m_ControllerConstant = controller->GetAsset();
    m_SetBindings = m_ControllerConstant != nullptr ? controller->GetAnimationSetBindings() : nullptr;
    // Parameter lookup and evaluation read the animation set without a null check of their own, so
    // no evaluation block may be built without one.
    if (m_SetBindings == nullptr || m_SetBindings->animationSet == nullptr || m_ControllerConstant == nullptr)
        return;
    m_Bindings =
        m_HasTransformHierarchy
            ? BuildAnimatorGenericBindingConstant(*m_SetBindings, root, m_AvatarConstant, m_ControllerConstant,
                                                  m_AllowConstantClipSamplingOptimization, m_Allocator)
            : BuildStrippedAnimatorGenericBindingConstant(*m_SetBindings, root, *m_AvatarConstant, m_ControllerConstant,
                                                          m_AllowConstantClipSamplingOptimization, m_Allocator);
    if (m_Bindings == nullptr || m_Bindings->defaults == nullptr)
        return;
    m_Block = kinetra::CreateAnimatorEvaluationState(m_Bindings->defaults->evaluation,
                                                     m_AllowConstantClipSamplingOptimization, m_Allocator,
                                                     m_HasTransformHierarchy);
    if (m_Block.memory != nullptr) {
        // The evaluation starts from where the object stands now. Later moves arrive through
        // OnTransformChanged, which fills the same fields with the same w values.
        Transform& own = OwnTransform();
        const Vector3f position = own.GetPosition();
        const Quaternionf rotation = own.GetRotation();
        const Vector3f scale = own.GetLossyScale();
        m_Block.memory->m_AvatarX.t = {position.x, position.y, position.z, 0};
        m_Block.memory->m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
        m_Block.memory->m_AvatarX.s = {scale.x, scale.y, scale.z, 1};
    }
    if (!IsInitialized())
        return;
    // Clones are made only once the block is complete, so a bind that fails earlier creates no
    // objects.
    InstantiateBehaviours();
    // Copied at bind time, so EvaluateJob can test it without touching the controller object.
    m_StateMachineOnJobs = controller->GetMultiThreadedStateMachine();
    CollectAnimationClips();
}

// Also works on a partial binding or none at all: each pointer is reset after it is freed, so a
// second call finds nothing left to free.
void Animator::Unbind()
{
    m_AnimationClips.clear();
    m_ClipsHaveEvents = false;
    // Listeners are told while the block still exists, and only if there was something to clear.
    if (m_Block.memory != nullptr || m_Bindings != nullptr)
        NotifyEventCallbacks(kAnimatorClearedBinding);
    // Jobs may still be reading the memory that is freed below.
    if (!m_JobFence.IsEmpty())
        WaitForJobGroup(m_JobFence);
    // Taken down in reverse order of building: the block was created from the defaults inside
    // m_Bindings, so it goes first.
    kinetra::DestroyAnimatorEvaluationState(m_Block, m_Allocator);
    m_Block = kinetra::AnimatorEvaluationState();
    DestroyAnimatorGenericBindingConstant(m_Bindings, m_Allocator);
    m_Bindings = nullptr;
    DestroyAvatarTransformBinding(m_AvatarBindings, m_Allocator);
    m_AvatarBindings = nullptr;
    if (m_OwnsDefaultAvatar)
        m_Allocator.Deallocate(const_cast<kinetra::AvatarConstant*>(m_AvatarConstant));
    m_OwnsDefaultAvatar = false;
    m_AvatarConstant = nullptr;
    m_ControllerConstant = nullptr;
    m_SetBindings = nullptr;
    m_BindingRoot = nullptr;
    m_AvatarLink.Clear();
    m_ControllerLink.Clear();
    // Has to follow the last Deallocate, which walks the chain's chunks to tell chain memory from
    // heap memory.
    m_Allocator.Release();
    // Comes last, so that whatever the destruction sets off finds an animator that is already
    // unbound.
    DestroyBehaviours();
}

// The list runs parallel to the controller's: entry n always stands for behaviour n, because the
// dispatcher uses the controller's indices on it. With three behaviours of which the second is
// shared, it holds a clone's ID, the shared one's own ID and another clone's ID.
void Animator::InstantiateBehaviours()
{
    m_BehaviourInstances.clear();
    RuntimeAnimatorController* controller = m_Controller;
    const std::vector<PPtr<TransilBehaviour>>* behaviours =
        controller != nullptr && controller->GetAsset() != nullptr ? controller->GetBehaviours() : nullptr;
    if (behaviours == nullptr)
        return;
    for (const PPtr<TransilBehaviour>& reference : *behaviours) {
        SInt32 id = reference.GetInstanceID();
        TransilBehaviour* behaviour = reference;
        if (behaviour != nullptr && !IsSharedBetweenAnimators(*behaviour)) {
            Object* clone = InstantiateObject(*behaviour);
            auto* script = dynamic_cast<TransilBehaviour*>(clone);
            // A failed clone is stored as 0, not left out, or every later index would point at the
            // wrong behaviour.
            id = script != nullptr ? script->GetInstanceID() : 0;
            if (script != nullptr)
                script->SetHideFlags(kBehaviourCloneHideFlags);
        }
        m_BehaviourInstances.push_back(id);
    }
}

void Animator::DestroyBehaviours()
{
    // Unbinding from inside a behaviour's message (immediate destruction forbidden) must not free the clone whose
    // method is running: the clones then go at the end of the frame.
    const bool deferred = IsImmediateDestroyForbidden();
    for (SInt32 id : m_BehaviourInstances) {
        TransilBehaviour* behaviour = ResolveBehaviour(id);
        // Shared behaviours were never cloned, so they are not this animator's to destroy.
        if (behaviour == nullptr || IsSharedBetweenAnimators(*behaviour))
            continue;
        if (deferred)
            DestroyObjectDelayed(behaviour, 0);
        else
            DestroyObjectImmediate(behaviour);
    }
    m_BehaviourInstances.clear();
    m_BehaviourInstances.shrink_to_fit();
}

// Null clips are kept in the list, because evaluated clip records refer to clips by position. The
// events flag spares FireAnimationEvents the walk over those records when no clip has any events.
void Animator::CollectAnimationClips()
{
    m_AnimationClips.clear();
    RuntimeAnimatorController* controller = m_Controller;
    if (controller == nullptr)
        return;
    m_ClipsHaveEvents = false;
    for (const PPtr<AnimationClip>& reference : controller->GetAnimationClips()) {
        AnimationClip* clip = reference;
        m_AnimationClips.push_back(clip);
        m_ClipsHaveEvents = m_ClipsHaveEvents || (clip != nullptr && clip->HasAnimationEvents());
    }
}

// Copies only the parts named by the mask: 1 position, 2 rotation, 8 scale. A mask of 3, as passed
// after root motion, refreshes position and rotation and leaves the scale. Without a block there
// is nothing to do, since Bind reads the whole transform itself.
void Animator::OnTransformChanged(int mask)
{
    if (m_Block.memory == nullptr)
        return;
    Transform& own = OwnTransform();
    kinetra::xform& x = m_Block.memory->m_AvatarX;
    if ((mask & 1) != 0) {
        const Vector3f p = own.GetPosition();
        x.t = {p.x, p.y, p.z, 0};
    }
    if ((mask & 2) != 0) {
        const Quaternionf q = own.GetRotation();
        x.q = {q.x, q.y, q.z, q.w};
    }
    if ((mask & 8) != 0) {
        const Vector3f s = own.GetLossyScale();
        x.s = {s.x, s.y, s.z, 1};
    }
}

// Null both when nothing is bound and when the avatar memory has no controller part.
kinetra::ControllerMemory* Animator::GetControllerMemory() const
{
    return m_Block.memory != nullptr ? m_Block.memory->m_ControllerMemory.Get() : nullptr;
}

const kinetra::ControllerConstant* Animator::GetControllerConstant() const { return m_ControllerConstant; }

const kinetra::ControllerWorkspace* Animator::GetControllerWorkspace() const
{
    return m_Block.workspace != nullptr ? m_Block.workspace->m_ControllerWorkspace : nullptr;
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const { return m_Controller; }

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller)
{
    // Setting the controller that is already in use must not unbind, as that would restart its
    // state machines.
    if (m_Controller == PPtr<RuntimeAnimatorController>(controller))
        return;
    m_Controller = controller;
    // Only unbinds; the new controller is bound on the next EnsureBound or AwakeFromLoad. Setting
    // null also takes the animator off the manager's list through the call below.
    Unbind();
    UpdateManagerRegistration();
}

Avatar* Animator::GetAvatar() const { return m_Avatar; }

// ---- Culling ----

void Animator::ClearRenderers()
{
    // Function and user data must be the same pair that SetupCulling registered. A destroyed
    // renderer has already left the list through its kWillDestroyObject event, so the pointers
    // here are live.
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEventCallback(&OnRendererEvent, this);
    m_Renderers.clear();
}

void Animator::SetupCulling()
{
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    // Removing the old callbacks first keeps a renderer from being registered twice when this runs
    // again, as it does after a renderer is added.
    ClearRenderers();
    // An animator that always animates needs no renderer list: it counts as visible and gets no
    // callbacks.
    if (m_CullingMode == kAnimateAlways) {
        m_Visible = true;
        return;
    }
    CollectAnimatorRenderers(OwnTransform(), m_Renderers);
    for (Renderer* renderer : m_Renderers)
        renderer->AddEventCallback(&OnRendererEvent, this);
    // With no renderer there is no event that could ever raise the flag. Otherwise m_Visible keeps
    // its value until a renderer reports a change.
    if (m_Renderers.empty())
        m_Visible = false;
}

bool Animator::AnyRendererVisible() const
{
    for (Renderer* renderer : m_Renderers) {
        if (renderer->IsVisibleInScene())
            return true;
    }
    return false;
}

void Animator::OnRendererEvent(void* userData, Object* sender, int eventType)
{
    auto* animator = static_cast<Animator*>(userData);
    switch (eventType) {
    case kObjectBecameVisible:
        animator->SetVisible(true);
        break;
    case kObjectBecameInvisible:
        // One renderer leaving view is not enough: the animator stays visible while another of its
        // renderers is still seen.
        animator->SetVisible(animator->AnyRendererVisible());
        break;
    case kWillDestroyObject: {
        std::vector<Renderer*>& renderers = animator->m_Renderers;
        // The dying renderer is taken out before visibility is asked for, so AnyRendererVisible
        // does not call into it. The last entry fills the gap, as the order of the list has no
        // meaning.
        auto found = std::find(renderers.begin(), renderers.end(), static_cast<Renderer*>(sender));
        if (found != renderers.end()) {
            *found = renderers.back();
            renderers.pop_back();
        }
        animator->SetVisible(animator->AnyRendererVisible());
        break;
    }
    default:
        break;
    }
}

void Animator::SetVisible(bool visible)
{
    // Only the change from hidden to visible triggers work; repeated visible events and the change
    // to hidden just store the flag.
    const bool became = !m_Visible && visible;
    m_Visible = visible;
    if (!became)
        return;
    const bool listed = m_NormalListIndex != -1 || m_PhysicsListIndex != -1;
    if (!listed || !EnsureBound())
        return;
    // Evaluates right away, so that the object does not appear in the pose it had when it was last
    // evaluated.
    EvaluateAnimatorOnBecomingVisible(*this);
}

// This flag sits in the avatar memory and is not the controller memory's counter of the same name,
// which decides whether messages are sent.
bool Animator::FirstEvaluationPending() const { return m_Block.memory != nullptr && m_Block.memory->m_FirstEval; }

void Animator::ClearSkeletonPoseReady()
{
    if (m_Block.memory != nullptr)
        m_Block.memory->m_SkeletonPoseOutputReady = false;
}

// ---- Parameters ----

namespace {

// What sets a parameter's value type apart: the declared types it is read and written as, and its store in the
// controller's values. A trigger is kept among the bools.
struct AnimatorFloatParameter {
    using Value = float;
    static bool Takes(UInt32 type) { return type == kinetra::kFloatType; }
    template <class Values>
    static auto& Store(Values& values)
    {
        return values.m_FloatValues;
    }
};
struct AnimatorBoolParameter {
    using Value = bool;
    // Triggers pass as bools, so SetTriggerValue can also set a plain bool parameter and GetBool
    // can read a trigger.
    static bool Takes(UInt32 type) { return type == kinetra::kBoolType || type == kinetra::kTriggerType; }
    template <class Values>
    static auto& Store(Values& values)
    {
        return values.m_BoolValues;
    }
};

}  // namespace

// Checks run in a fixed order and the first that fails decides the result; slot is written only on
// kAnimatorSetOK. The parameter's index and its slot differ: a float parameter at index 4 whose
// m_Index is 1 lives in m_FloatValues[1].
template <class Kind>
int Animator::FindParameter(SInt32 id, bool write, UInt32& slot) const
{
    if (!IsInitialized())
        return kAnimatorSetNotInitialized;
    // A recording that plays back owns the values; reading them is still allowed.
    if (write && IsInPlayback())
        return kAnimatorSetPlayback;
    const kinetra::ValueArrayConstant* parameters = m_ControllerConstant->m_Values.Get();
    const SInt32 index = kinetra::FindValueIndex(parameters, UInt32(id));
    if (index < 0)
        return kAnimatorSetNotFound;
    // A parameter that a clip's curve drives is overwritten on every evaluation: a write would be lost.
    const kinetra::AnimationSet* set = m_SetBindings->animationSet;
    // Indexed by the parameter's position, not by its slot. An entry of -1, or a position past the
    // table, means that no curve drives it. Reads skip this test.
    if (write && UInt32(index) < set->m_ValueCount && set->m_ValueToBoundValue[index] != -1)
        return kAnimatorSetDrivenByCurve;
    const kinetra::ValueConstant& parameter = parameters->m_ValueArray[size_t(index)];
    if (!Kind::Takes(parameter.m_Type))
        return kAnimatorSetTypeMismatch;
    const kinetra::ValueArray* values = GetControllerMemory()->m_Values.Get();
    // A slot outside the store is reported as not found, so callers can index with the returned
    // slot unchecked.
    if (values == nullptr || parameter.m_Index >= Kind::Store(*values).size())
        return kAnimatorSetNotFound;
    slot = parameter.m_Index;
    return kAnimatorSetOK;
}

// Writes into the live controller memory, so the value counts from the next state machine
// evaluation on.
template <class Kind>
int Animator::SetParameter(SInt32 id, typename Kind::Value value)
{
    UInt32 slot = 0;
    const int result = FindParameter<Kind>(id, true, slot);
    if (result == kAnimatorSetOK)
        Kind::Store(*GetControllerMemory()->m_Values.Get())[slot] = value;
    return result;
}

// The caller's value stays as it was unless the result is kAnimatorSetOK.
template <class Kind>
int Animator::GetParameter(SInt32 id, typename Kind::Value& value) const
{
    UInt32 slot = 0;
    const int result = FindParameter<Kind>(id, false, slot);
    if (result == kAnimatorSetOK)
        value = Kind::Store(*GetControllerMemory()->m_Values.Get())[slot];
    return result;
}

int Animator::SetTriggerValue(SInt32 id, bool value) { return SetParameter<AnimatorBoolParameter>(id, value); }

int Animator::SetFloat(SInt32 id, float value) { return SetParameter<AnimatorFloatParameter>(id, value); }

int Animator::GetFloat(SInt32 id, float& value) const { return GetParameter<AnimatorFloatParameter>(id, value); }

int Animator::GetBool(SInt32 id, bool& value) const { return GetParameter<AnimatorBoolParameter>(id, value); }

// Only the three results below have a text. Not initialized and playback give an empty string,
// just as success does, so an empty text does not prove that the call worked.
std::string Animator::ParameterErrorText(int result, const char* name)
{
    const std::string text = name != nullptr ? name : "";
    switch (result) {
    case kAnimatorSetTypeMismatch:
        return "Parameter type '" + text + "' does not match.";
    case kAnimatorSetNotFound:
        return "Parameter '" + text + "' does not exist.";
    case kAnimatorSetDrivenByCurve:
        return "Parameter '" + text + "' is controlled by a curve.";
    default:
        return std::string();
    }
}

int Animator::GetLayerCount() const { return IsInitialized() ? int(m_ControllerConstant->m_LayerArray.m_Count) : 0; }

// An unbound animator fails quietly, while an index out of range also logs an error. A layer
// without a state machine of its own is rejected without a message. The sign is tested before the
// cast, which would turn -1 into a huge index.
bool Animator::ValidateLayerIndex(int layer) const
{
    if (!IsInitialized())
        return false;
    if (layer < 0 || UInt32(layer) >= m_ControllerConstant->m_LayerArray.m_Count) {
        VEXIL_ERROR_OBJECT("Invalid Layer Index", GetInstanceID());
        return false;
    }
    const kinetra::LayerConstant* constant = m_ControllerConstant->m_LayerArray[UInt32(layer)].Get();
    return constant != nullptr && constant->m_StateMachineIndex != kinetra::kNoIndex;
}

// Which selects the current state (0), the next one (1, only during a transition) or the state
// being left (any other value). The info is filled in only when true is returned.
bool Animator::GetStateInfo(int layer, int which, AnimatorStateInfo& info) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    const kinetra::LayerConstant& constant = *m_ControllerConstant->m_LayerArray[UInt32(layer)];
    const UInt32 machineIndex = constant.m_StateMachineIndex;
    const kinetra::ControllerMemory* memory = GetControllerMemory();
    // The constant and the memory have separate counts, and the index must lie within both before
    // either array is read.
    if (machineIndex >= m_ControllerConstant->m_StateMachineArray.m_Count ||
        machineIndex >= memory->m_StateMachineCount)
        return false;
    const kinetra::StateMachineConstant* machine = m_ControllerConstant->m_StateMachineArray[machineIndex].Get();
    const kinetra::StateMachineMemory* machineMemory = memory->m_StateMachineMemory[machineIndex].Get();
    if (machine == nullptr || machineMemory == nullptr)
        return false;
    UInt32 index = 0;
    // Only the exit state keeps this value: it has no time of its own here and is reported as
    // having reached its end.
    float time = 1.0f;
    float length = 0;
    switch (which) {
    case 0:
        index = machineMemory->m_CurrentStateIndex;
        time = machineMemory->m_CurrentStatePreviousTime;
        length = machineMemory->m_CurrentStateDuration;
        break;
    case 1:
        if (!machineMemory->m_InTransition)
            return false;
        index = machineMemory->m_NextStateIndex;
        time = machineMemory->m_NextStatePreviousTime;
        length = machineMemory->m_NextStateDuration;
        break;
    default:
        index = machineMemory->m_ExitStateIndex;
        length = machineMemory->m_ExitStateDuration;
        break;
    }
    if (index >= machine->m_StateConstantArray.m_Count || machine->m_StateConstantArray[index].IsNull())
        return false;
    const kinetra::StateConstant& state = *machine->m_StateConstantArray[index];
    info.m_Name = SInt32(state.m_NameID);
    info.m_Path = SInt32(state.m_PathID);
    info.m_FullPath = SInt32(state.m_FullPathID);
    info.m_NormalizedTime = time;
    info.m_Length = length;
    info.m_Tag = SInt32(state.m_TagID);
    info.m_Loop = state.m_Loop ? 1 : 0;
    return true;
}

// Tries current, next and exit state in that order, so in a transition from a state to itself the
// current one wins. The exit slot is what lets an exit message still describe a state that has
// already been left. Info is untouched on failure, and callers rely on that for their defaults.
bool Animator::FindStateInfoForState(int layer, UInt32 fullPathHash, AnimatorStateInfo& info) const
{
    for (int which = 0; which < 3; ++which) {
        AnimatorStateInfo candidate;
        if (GetStateInfo(layer, which, candidate) && UInt32(candidate.m_FullPath) == fullPathHash) {
            info = candidate;
            return true;
        }
    }
    return false;
}

// ---- Behaviour messages ----

const StateMachineBehaviourVectorDescription* Animator::GetBehaviourDescription() const
{
    RuntimeAnimatorController* controller = m_Controller;
    return controller != nullptr && controller->GetAsset() != nullptr ? controller->GetBehaviourTable() : nullptr;
}

// Finds the behaviours listed for one state on one layer and calls the matching method on each.
// Returns true when at least one method ran to its end without an exception.
bool Animator::DispatchBehaviourMessage(UInt32 stateKey, SInt32 layer, UInt32 messageID, const AnimatorStateInfo* state,
                                        SInt32 stateMachinePathHash)
{
    const StateMachineBehaviourVectorDescription* description = GetBehaviourDescription();
    if (description == nullptr)
        return false;
    const std::vector<StateBehaviourRange>& ranges = description->m_StateMachineBehaviourRanges;
    // Must match the order in which the ranges are stored, state first and then layer: (5, 2)
    // comes before (7, 0), which comes before (7, 1).
    auto before = [](const StateBehaviourRange& range, const std::pair<UInt32, SInt32>& key) {
        return range.first.m_StateID != key.first ? range.first.m_StateID < key.first
                                                  : range.first.m_LayerIndex < key.second;
    };
    const std::pair<UInt32, SInt32> key(stateKey, layer);
    auto found = std::lower_bound(ranges.begin(), ranges.end(), key, before);
    // The search gives the first range not below the key, which may belong to another state or
    // layer, so both parts are compared.
    if (found == ranges.end() || found->first.m_StateID != stateKey || found->first.m_LayerIndex != layer)
        return false;
    const std::vector<UInt32>& indices = description->m_StateMachineBehaviourIndices;
    // The range is checked entry by entry: a stored start or count past the list ends it.
    const UInt64 start = found->second.m_StartIndex;
    // The sum is made in 64 bits so that it cannot wrap. With start 4, count 3 and 6 indices, end
    // is 6 and entries 4 and 5 are used; a start past the list gives no pass at all.
    const UInt64 end = std::min<UInt64>(start + UInt64(found->second.m_Count), indices.size());
    bool received = false;
    for (UInt64 i = start; i < end; ++i) {
        // The method called in the previous pass may have unbound the animator, which empties the
        // instance list.
        if (!IsInitialized())
            break;
        const UInt32 n = indices[size_t(i)];
        if (n >= m_BehaviourInstances.size())
            continue;
        TransilBehaviour* behaviour = ResolveBehaviour(m_BehaviourInstances[n]);
        if (behaviour == nullptr || !behaviour->GetEnabled())
            continue;
        ScriptingObjectPtr instance = behaviour->GetInstance();
        if (instance == nullptr)
            continue;
        const int slot = MethodSlotOfMessage(messageID);
        if (slot < 0) {
            char text[64];
            std::snprintf(text, sizeof(text), "Unknow Message ID: %x", messageID);
            VEXIL_WARNING_OBJECT(text, GetInstanceID());
            continue;
        }
        ScriptingMethodPtr method = behaviour->GetMethod(slot).method;
        if (method == nullptr)
            continue;
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.objectInstanceID = behaviour->GetInstanceID();
        invocation.arguments.AddObject(GetOrCreateScriptingObject(this));
        // Each method gets its own copy, so a change made by one script does not reach the next.
        // It has to outlive Invoke, as the argument list is given its address.
        AnimatorStateInfo copy = state != nullptr ? *state : AnimatorStateInfo();
        // Relies on the order of the slot constants: those up to kScriptOnStateIK take animator,
        // state info and layer, while the state machine ones after it take animator and path hash.
        if (slot <= kScriptOnStateIK) {
            invocation.arguments.AddStruct(&copy);
            invocation.arguments.AddInt(layer);
        } else {
            invocation.arguments.AddInt(stateMachinePathHash);
        }
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        // A method that throws does not count as a receiver, but the remaining behaviours are
        // still called.
        if (exception == nullptr)
            received = true;
    }
    return received;
}

// The path serves both as the lookup key and as the argument, and the layer is always 0. Despite
// its name, messageMask must hold a single message, since it is passed on as the message ID.
void Animator::SendStateMachineMessage(UInt32 fullPathID, UInt32 messageMask)
{
    if (!ShouldSendAnimatorMessages(GetControllerMemory()))
        return;
    // While scripts run, an unbind must not free the clone whose method is executing;
    // DestroyBehaviours then delays its work. The former setting is restored, not plain false, so
    // that nested calls keep the outer ban.
    const bool forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    DispatchBehaviourMessage(fullPathID, 0, messageMask, nullptr, SInt32(fullPathID));
    SetImmediateDestroyForbidden(forbidden);
}

// Sends the messages that the last state machine evaluation left in the workspace, limited to
// those in mask. Unlike SendStateMachineMessage it does not forbid immediate destruction itself;
// ApplyRootMotionToTransform does so around its call.
bool Animator::SendStateMessages(UInt32 mask)
{
    if (!IsInitialized() || !ShouldSendAnimatorMessages(GetControllerMemory()) || m_BehaviourInstances.empty())
        return false;
    // The order in which one state's messages go out, whatever the order of the bits: exit before
    // enter, then update, move and IK.
    static const UInt32 kOrder[] = {kinetra::kOnStateExit, kinetra::kOnStateEnter, kinetra::kOnStateUpdate,
                                    kinetra::kOnStateMove, kinetra::kOnStateIK};
    bool received = false;
    const UInt32 layers = m_ControllerConstant->m_LayerArray.m_Count;
    for (UInt32 layer = 0; layer < layers && IsInitialized(); ++layer) {
        const kinetra::LayerConstant* constant = m_ControllerConstant->m_LayerArray[layer].Get();
        const kinetra::ControllerWorkspace* workspace = GetControllerWorkspace();
        if (constant == nullptr || workspace == nullptr ||
            constant->m_StateMachineIndex >= workspace->m_StateMachineCount)
            continue;
        const kinetra::StateMachineOutput* output = workspace->m_StateMachineOutput[constant->m_StateMachineIndex];
        if (output == nullptr)
            continue;
        const kinetra::StateOutput* states[] = {&output->m_CurrentState, &output->m_NextState};
        for (const kinetra::StateOutput* state : states) {
            if (state->m_MessageMask == kinetra::kNoStateMessage || state->m_FullPathID == 0)
                continue;
            const UInt32 fullPath = state->m_FullPathID;
            // With a mask of kOnStateMove alone, a state that also has an update message pending
            // sends only the move.
            const UInt32 bits = state->m_MessageMask & mask;
            for (UInt32 bit : kOrder) {
                if ((bits & bit) == 0 || !IsInitialized())
                    continue;
                AnimatorStateInfo info;
                // If the state is no longer among the layer's three, the script still learns its
                // full path; the other fields keep their defaults.
                if (!FindStateInfoForState(int(layer), fullPath, info))
                    info.m_FullPath = SInt32(fullPath);
                // The call stands on the left of the or: the other way round, one receiver would
                // stop all later messages from being sent.
                received = DispatchBehaviourMessage(fullPath, SInt32(layer), bit, &info, 0) || received;
            }
        }
    }
    return received;
}

// ---- The frame passes' steps ----

void Animator::PrepareInput(float delta)
{
    if (m_Block.input == nullptr)
        return;
    // The skin jobs read the memory a seek may replace.
    if (!m_JobFence.IsEmpty())
        WaitForJobGroup(m_JobFence);
    // Recording at negative speed rewinds through what has been recorded: at time 2.0 with speed
    // -1 and a delta of 0.5 it seeks to 1.5.
    if (m_RecorderMode == kRecorderRecord && m_Speed < 0)
        SeekPlayback(m_Playback.GetCurrentTime() + m_Speed * delta);
    if (IsInPlayback()) {
        // The seek has already restored a recorded frame, so only the time beyond that frame is
        // evaluated. The remainder is used up here, and a second call without a new seek steps by
        // zero.
        m_Block.input->m_DeltaTime = m_PlaybackRemainder;
        m_PlaybackRemainder = 0;
    } else {
        m_Block.input->m_DeltaTime = m_Speed * delta;
    }
    kinetra::ControllerMemory* memory = GetControllerMemory();
    // The first step with real time opens the way for state messages; a delta of zero leaves them
    // off.
    if (memory != nullptr && memory->m_FirstEval == 0 && delta != 0)
        memory->m_FirstEval = 1;
    m_Block.input->m_LinearVelocityBlending = m_LinearVelocityBlending;
}

// ---- Recorder ----

void Animator::FlattenAvatarMemory()
{
    // A nonzero compactedSize marks memory that is already a single block, so the conversion
    // happens once per block.
    if (m_Block.memory == nullptr || m_Block.compactedSize != 0)
        return;
    size_t size = 0;
    kinetra::AvatarMemory* copy = kinetra::CopyAvatarMemory(*m_Block.memory, m_Allocator, size);
    if (copy == nullptr)
        return;
    // The controller memory is reached through the old block, so it has to be destroyed before
    // that block is freed. If the copy failed, the old memory has stayed in use.
    kinetra::DestroyControllerMemory(m_Block.memory->m_ControllerMemory.Get(), m_Allocator);
    kinetra::FreeBlock(m_Block.memory, m_Allocator);
    m_Block.memory = copy;
    m_Block.compactedSize = size;
}

void Animator::SeekPlayback(float time)
{
    float frameTime = 0;
    const kinetra::AvatarMemory* frame = m_Playback.SeekFrame(time, frameTime);
    if (frame == nullptr || m_Block.memory == nullptr) {
        // Without a frame to restore, the memory is left alone and the next playback step is zero.
        m_PlaybackRemainder = m_PlaybackTime = 0;
        return;
    }
    FlattenAvatarMemory();
    m_PlaybackTime = time;
    size_t size = 0;
    // Writes the frame over the existing block. compactedSize is not changed on success, as it
    // gives the room in the block, not the bytes in use; a smaller frame must not shrink it.
    kinetra::memory::InPlaceAllocator inPlace(m_Block.memory, m_Block.compactedSize);
    if (kinetra::CopyAvatarMemory(*frame, inPlace, size) == nullptr) {
        // Too large for the block: a block of its own.
        kinetra::AvatarMemory* copy = kinetra::CopyAvatarMemory(*frame, m_Allocator, size);
        if (copy != nullptr) {
            kinetra::FreeBlock(m_Block.memory, m_Allocator);
            m_Block.memory = copy;
            m_Block.compactedSize = size;
        }
    }
    // Seeking to 1.30 when the frame found lies at 1.25 leaves 0.05, which the next PrepareInput
    // hands to the evaluation.
    m_PlaybackRemainder = time - frameTime;
}

// Nothing is recorded at negative speed, because PrepareInput is then seeking back through the
// same recording. The delta is scaled as it is for the evaluation.
void Animator::RecordPlaybackFrame(float delta)
{
    if (m_RecorderMode == kRecorderRecord && m_Speed >= 0 && m_Block.memory != nullptr)
        m_Playback.RecordFrame(*m_Block.memory, m_Speed * delta);
}

void Animator::EvaluateStateMachinesOnMainThread()
{
    // Naming a sender lets the evaluation deliver behaviour messages as it goes. The call in
    // EvaluateJob runs without one, since this method clears it again.
    m_Block.input->m_BehaviourSender = this;
    kinetra::EvaluateControllerStateMachines(*m_Block.input, *m_Block.memory, *m_Block.workspace, m_ControllerConstant,
                                             m_SetBindings->animationSet);
    // A message may have unbound the animator during the evaluation, so the input is tested before
    // it is written.
    if (m_Block.input != nullptr)
        m_Block.input->m_BehaviourSender = nullptr;
}

void Animator::EvaluateJob()
{
    if (!IsInitialized())
        return;
    // Layers build on the state machines' results. When the machines do not run here,
    // EvaluateStateMachinesOnMainThread must already have been called for this step.
    if (m_StateMachineOnJobs)
        kinetra::EvaluateControllerStateMachines(*m_Block.input, *m_Block.memory, *m_Block.workspace,
                                                 m_ControllerConstant, m_SetBindings->animationSet);
    kinetra::EvaluateLayers(m_Bindings->defaults->evaluation, *m_Block.input, *m_Block.output, *m_Block.memory,
                            *m_Block.workspace, *m_Block.clipMemory);
    EvaluateRootMotionJob();
}

namespace {

// Points at locals of FireAnimationEvents, so it is valid only while that call lasts.
struct AnimatorEventContext {
    Animator* animator;
    const AnimatorStateInfo* state;
    const AnimatorClipInfo* clip;
};

bool SendAnimatorEvent(AnimationEvent& event, void* data)
{
    auto* context = static_cast<AnimatorEventContext*>(data);
    // An earlier event of the same clip may have unbound the animator; the remaining ones are then
    // not delivered.
    if (!context->animator->IsInitialized())
        return false;
    event.animatorStateInfo = context->state;
    event.animatorClipInfo = context->clip;
    const bool sent = FireAnimationEvent(event, *context->animator, nullptr);
    // The state and clip info live on the caller's stack, so the event must not keep pointers to
    // them once it has been sent.
    event.animatorStateInfo = nullptr;
    event.animatorClipInfo = nullptr;
    return sent;
}

}  // namespace

void Animator::FireAnimationEvents()
{
    // Unbind empties the list, so it is filled again here on demand.
    if (m_AnimationClips.empty())
        CollectAnimationClips();
    const kinetra::ControllerWorkspace* workspace = GetControllerWorkspace();
    if (workspace == nullptr || !m_ClipsHaveEvents)
        return;
    // The count is capped by the array's room: with 10 clips counted and a capacity of 8, only 8
    // records are read.
    const SInt32 count = std::min<SInt32>(workspace->m_EvaluatedClipCount, SInt32(workspace->m_EvaluatedClipCapacity));
    for (SInt32 i = 0; i < count && IsInitialized(); ++i) {
        const kinetra::EvaluatedClipInfo& record = workspace->m_EvaluatedClips[i];
        if (record.m_ClipID < 0 || size_t(record.m_ClipID) >= m_AnimationClips.size())
            continue;
        AnimationClip* clip = m_AnimationClips[size_t(record.m_ClipID)];
        if (clip == nullptr || !clip->HasAnimationEvents())
            continue;
        AnimatorStateInfo state;
        // The result is not needed: if the state is already gone, the events still fire with a
        // default state info.
        FindStateInfoForState(record.m_LayerIndex, record.m_StateFullPathID, state);
        AnimatorClipInfo clipInfo;
        clipInfo.m_ClipInstanceID = clip->GetInstanceID();
        clipInfo.m_Weight = record.m_Weight;
        AnimatorEventContext context{this, &state, &clipInfo};
        // A negative time scale marks backward play, so the span between the two times is searched
        // in reverse.
        clip->FireAnimationEvents(&SendAnimatorEvent, &context, record.m_FirstEvaluation, record.m_TimeScale < 0,
                                  record.m_PreviousTime, record.m_Time);
    }
}

// Outside playback the motion goes to the first taker: a script or behaviour that handles the
// move, else the built-in move, and root values from curves are written only if no script took
// over. Afterwards the avatar transform is read back from the object.
void Animator::ApplyRootMotionToTransform()
{
    Transform& own = OwnTransform();
    if (IsInPlayback()) {
        // The recorded avatar transform, without OnAnimatorMove or behaviour messages.
        if (m_ApplyRootMotion) {
            const kinetra::xform& x = m_Block.memory->m_AvatarX;
            const kinetra::float4 q = kinetra::math::Normalize(x.q);
            own.SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w));
        }
        if (m_HasTransformHierarchy && m_Block.output->m_DynamicValuesOutput != nullptr &&
            HasRootTransformValues(*m_Bindings, m_ApplyRootMotion))
            WriteRootTransformValues(*m_Bindings, *m_Block.output->m_DynamicValuesOutput, own, m_ApplyRootMotion);
        OnTransformChanged(1 | 2);
        return;
    }
    bool handled = false;
    // A script's OnAnimatorMove takes the motion over, whatever m_ApplyRootMotion says.
    constexpr UInt32 kOnAnimatorMoveSupported = 0x40;
    // The message is sent only when a component supports it, as the mere presence of a receiver
    // counts as handling the move.
    if ((GetGameObject().GetSupportedMessages() & kOnAnimatorMoveSupported) != 0) {
        MessageData none;
        SendMessageToGameObject(kOnAnimatorMove, none);
        handled = true;
        if (!IsInitialized())
            return;
    }
    {
        const bool forbidden = IsImmediateDestroyForbidden();
        SetImmediateDestroyForbidden(true);
        // The call comes before the or, so state behaviours get their move message even after
        // OnAnimatorMove has handled the motion.
        handled = SendStateMessages(kinetra::kOnStateMove) || handled;
        SetImmediateDestroyForbidden(forbidden);
    }
    if (!IsInitialized())
        return;
    if (!handled && m_ApplyRootMotion) {
        SendAnimatorMoveBuiltin();
        if (!IsInitialized())
            return;
    }
    if (!handled && m_HasTransformHierarchy && m_Block.output->m_DynamicValuesOutput != nullptr &&
        HasRootTransformValues(*m_Bindings, m_ApplyRootMotion))
        WriteRootTransformValues(*m_Bindings, *m_Block.output->m_DynamicValuesOutput, own, m_ApplyRootMotion);
    // Whoever moved the object, the next evaluation has to start from where it really is, so
    // position and rotation are copied back.
    OnTransformChanged(1 | 2);
    kinetra::ControllerMemory* memory = GetControllerMemory();
    // Only the step from 1 to 2 is made here, so the first evaluation is closed once and a counter
    // still at 0 stays there.
    if (memory != nullptr && memory->m_FirstEval == 1)
        memory->m_FirstEval = 2;
}

void Animator::RequestWriteBack()
{
    // The write-back writes the skeleton pose the skin jobs read (an evaluation outside the frame's passes, as
    // when a renderer becomes visible, comes here without the first pass's wait).
    if (!m_JobFence.IsEmpty())
        WaitForJobGroup(m_JobFence);
    // A request holds for one write-back: WriteBackJob clears it, and without it that job does
    // nothing.
    if (m_Block.workspace != nullptr && m_Block.workspace->m_ControllerWorkspace != nullptr)
        m_Block.workspace->m_ControllerWorkspace->m_WriteBackRequested = true;
}

// Makes the next evaluation count as a first one until WriteBackOnMainThread finishes a step with
// a nonzero delta, and withdraws the pose output until it has been written anew.
void Animator::MarkFirstEvaluation()
{
    if (m_Block.memory == nullptr)
        return;
    m_Block.memory->m_FirstEval = true;
    m_Block.memory->m_SkeletonPoseOutputReady = false;
}

void Animator::WriteBackJob()
{
    kinetra::ControllerWorkspace* workspace =
        m_Block.workspace != nullptr ? m_Block.workspace->m_ControllerWorkspace : nullptr;
    if (workspace == nullptr || !workspace->m_WriteBackRequested)
        return;
    workspace->m_WriteBackRequested = false;
    m_TransformChangesSent = false;
    // Without a transform hierarchy there are no transforms to write, so the pose goes to the
    // skeleton output alone.
    if (!m_HasTransformHierarchy) {
        WriteSkeletonPoseOutput();
        return;
    }
    WriteHumanSkeletonPose();
    if (m_Block.output->m_DynamicValuesOutput != nullptr && m_BindingRoot != nullptr)
        WriteTransformBindings(*m_Bindings, *m_Block.output->m_DynamicValuesOutput, *m_BindingRoot);
    // While the transforms just written are at hand, and off the main thread.
    if (m_BindingRoot != nullptr)
        m_TransformChangesSent = SendQuietTransformChanges(*m_BindingRoot);
}

// Does the part of the write-back that can run engine or script code, after WriteBackJob has
// written the transforms. The animator must be bound when this is called.
void Animator::WriteBackOnMainThread(float delta)
{
    const bool sent = m_TransformChangesSent;
    // Cleared before any early return, so that a skipped write-back cannot leave the flag standing
    // for the next one.
    m_TransformChangesSent = false;
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    const kinetra::ValueArray* values = m_Block.output->m_DynamicValuesOutput;
    if (values != nullptr) {
        WriteGenericFloatValues(*m_Bindings, *values);
        // Setting a property can run code that unbinds the animator and frees the values, hence a
        // test after each group of writes.
        if (!IsInitialized())
            return;
        WriteGenericPPtrValues(*m_Bindings, *values);
        if (!IsInitialized())
            return;
    }
    // The float writes mark only rect transforms, which receive messages: below the root the job left them.
    if (m_HasTransformHierarchy && m_BindingRoot != nullptr && (!sent || m_BindingRoot->GetPendingChanges() != 0))
        NotifyTransformChanges(*m_BindingRoot);
    else if (!m_HasTransformHierarchy)
        WriteExposedTransformsOnMainThread();
    // A step of zero length does not use up the first evaluation.
    if (m_Block.memory != nullptr && delta != 0)
        m_Block.memory->m_FirstEval = false;
}
