#pragma once
// Behaviour: the base of components that can be switched on and off. While it is enabled and its game
// object is active in the hierarchy it sits in the update lists of the behaviour managers
// (BehaviourManager.h); each concrete class links the nodes it embeds into the managers it needs.
#include "Runtime/Objects/Component.h"

class Behaviour : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(Behaviour, Vexil::Component)
public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    ~Behaviour() override;

    // The operations Behaviour adds to Component's, in virtual-table order.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    // Stores the flag and joins or leaves the update lists as the game object's activity allows.
    virtual void SetEnabled(bool enabled);
    // Links the class's nodes into its managers / unlinks them. Called once per transition, never twice.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    // Joins the lists when enabled on an active game object.
    void AwakeFromLoad(int awakeMode) override;
    // Leaves the lists when in them.
    void Deactivate(int operation) override;

    bool GetEnabled() const { return m_Enabled != 0; }
    // Whether it is in its managers' lists.
    bool IsAddedToManager() const { return m_IsAdded != 0; }
    // In the lists exactly while enabled and `activeInHierarchy`; calls AddToManager / RemoveFromManager on
    // each change.
    void UpdateEnabledState(bool activeInHierarchy);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Start-up and clean-up of the class: the four behaviour managers.
    static void InitializeClass();
    static void CleanupClass();

private:
    bool IsGameObjectActive() const;

    UInt8 m_Enabled;  // serialized; a behaviour made by code starts enabled
    UInt8 m_IsAdded;  // set and cleared only by UpdateEnabledState and Deactivate
};

// The lifecycle entry of Behaviour (class 8) for the class registration list: registration, and the behaviour
// managers made at start-up and deleted at clean-up.
void RegisterBehaviourClassLifecycle();
