#pragma once
// The controller assets. RuntimeAnimatorController (93, abstract) keeps the controller's users (animators and
// override controllers, told "OnDidModifyAnimatorController" when it changes) and its links to the clips it
// plays. AnimatorController (91) holds the controller constant blob in a chained allocator of its own, the name
// table, the clip list and the state machine behaviour tables. Every read validates the constant: one whose
// indices point outside it loads as an empty controller (no layers, no values) with an error naming the asset
// and the field.
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/UserList.h"

#include <map>
#include <string>
#include <vector>

class AnimationClip;
class TransilBehaviour;
struct StateMachineBehaviourVectorDescription;

class RuntimeAnimatorController : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(RuntimeAnimatorController, NamedObject)
public:
    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;

    // Tells the users the controller changes, then drops every link.
    void MainThreadCleanup() override;

    virtual const kinetra::ControllerConstant* GetAsset() const = 0;
    virtual const kinetra::AnimationSet* GetAnimationSet() const = 0;
    virtual const std::vector<PPtr<AnimationClip>>& GetAnimationClips() const = 0;
    // The text of a name ID; "" when the table has none.
    virtual std::string StringFromID(UInt32 id) const = 0;
    virtual bool GetMultiThreadedStateMachine() const = 0;
    // The clips' shared value layout (null without one), and the state machine behaviours with their table.
    virtual const AnimationSetBindings* GetAnimationSetBindings() const = 0;
    virtual const std::vector<PPtr<TransilBehaviour>>* GetBehaviours() const = 0;
    virtual const StateMachineBehaviourVectorDescription* GetBehaviourTable() const = 0;
    // The clips the controller links to (an override controller's override clips, resolved or not).
    virtual std::vector<PPtr<AnimationClip>> CopyAnimationClips() const { return GetAnimationClips(); }

    UserList& GetUserList() { return m_Users; }
    UserList& GetClipLinks() { return m_ClipLinks; }
    // Links the controller both ways to every clip of its list that resolves (loading it if need be), after
    // dropping the links it had.
    void UpdateClipLinks();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void NotifyUsers();

private:
    UserList m_Users;
    UserList m_ClipLinks;
};

struct StateKey {
    UInt32 m_StateID = 0;
    SInt32 m_LayerIndex = -1;

    static const char* GetTypeString() { return "StateKey"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateID, "m_StateID");
        transfer.Transfer(m_LayerIndex, "m_LayerIndex");
    }
};

struct StateRange {
    UInt32 m_StartIndex = 0;
    UInt32 m_Count = 0;

    static const char* GetTypeString() { return "StateRange"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StartIndex, "m_StartIndex");
        transfer.Transfer(m_Count, "m_Count");
    }
};

struct StateBehaviourRange {
    StateKey first;
    StateRange second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// Per state (by full path ID and layer) the run of m_StateMachineBehaviourIndices that holds its behaviours.
// The ranges keep their stored order (ascending by state, then layer); nothing sorts them.
struct StateMachineBehaviourVectorDescription {
    std::vector<StateBehaviourRange> m_StateMachineBehaviourRanges;
    std::vector<UInt32> m_StateMachineBehaviourIndices;

    static const char* GetTypeString() { return "StateMachineBehaviourVectorDescription"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AnimatorController : public RuntimeAnimatorController {
    VEXIL_DECLARE_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController)
public:
    AnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorController() override;

    // Links the clips and builds the binding set with its animation set, once.
    void AwakeFromLoad(int awakeMode) override;
    // Releases the constant and the set, then tells the users (who see no constant any more).
    void MainThreadCleanup() override;

    const kinetra::ControllerConstant* GetAsset() const override { return m_Controller; }
    const kinetra::AnimationSet* GetAnimationSet() const override { return m_AnimationSet; }
    // The clips' shared value layout; null until the after-load.
    const AnimationSetBindings* GetAnimationSetBindings() const override { return m_Bindings; }
    const std::vector<PPtr<TransilBehaviour>>* GetBehaviours() const override { return &m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription* GetBehaviourTable() const override
    {
        return &m_StateMachineBehaviourVectorDescription;
    }
    const std::vector<PPtr<AnimationClip>>& GetAnimationClips() const override { return m_AnimationClips; }
    std::string StringFromID(UInt32 id) const override;
    bool GetMultiThreadedStateMachine() const override { return m_MultiThreadedStateMachine; }
    // False keeps the state machines on the main thread, where they report sub-state machines to behaviours.
    void SetMultiThreadedStateMachine(bool value) { m_MultiThreadedStateMachine = value; }

    const std::vector<PPtr<TransilBehaviour>>& GetStateMachineBehaviours() const { return m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourVectorDescription() const
    {
        return m_StateMachineBehaviourVectorDescription;
    }
    kinetra::memory::ChainedAllocator& GetBlobAllocator() { return m_Allocator; }
    // Takes a constant built in the blob allocator (a builder's output): validated like a read one.
    void SetConstant(kinetra::ControllerConstant* constant, UInt32 size);
    // Takes a constant as a file would hold it, unchecked: only to be written (the data builder's deliberately
    // damaged test content); a read of what is written validates it as any read does.
    void SetConstantToWrite(kinetra::ControllerConstant* constant, UInt32 size);

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<PPtr<AnimationClip>> m_AnimationClips;
    std::map<UInt32, std::string> m_TOS;

private:
    // Drops the constant, the set and the blob's storage.
    void ReleaseConstant();
    // An empty constant (no layers, no state machines, no values) in place of one that fails validation, with
    // an error naming the asset and the field.
    void ValidateConstant();

    kinetra::memory::ChainedAllocator m_Allocator{4096};
    kinetra::ControllerConstant* m_Controller = nullptr;
    UInt32 m_ControllerSize = 0;
    kinetra::AnimationSet* m_AnimationSet = nullptr;  // the binding set's
    AnimationSetBindings* m_Bindings = nullptr;
    bool m_MultiThreadedStateMachine = true;
    StateMachineBehaviourVectorDescription m_StateMachineBehaviourVectorDescription;
    std::vector<PPtr<TransilBehaviour>> m_StateMachineBehaviours;
};
