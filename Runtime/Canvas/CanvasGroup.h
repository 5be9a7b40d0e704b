#pragma once
// CanvasGroup (class 225): fades everything below it by its alpha (the alpha walk of Canvas.h) and stores the
// interaction flags the script layer reads. Every change that may change its contribution is announced to the
// renderers below with "OnCanvasGroupChanged". Main thread.
#include "Runtime/Objects/Behaviour.h"

namespace UI {

class CanvasGroup : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(CanvasGroup, Behaviour)
public:
    CanvasGroup(MemoryLabel label, ObjectCreationMode mode);
    ~CanvasGroup() override;

    void AwakeFromLoad(int awakeMode) override;
    // "m_Alpha" into 0..1.
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    float GetAlpha() const { return m_Alpha; }
    // For code that builds groups; loading sets the stored value.
    void SetAlpha(float alpha);
    bool GetInteractable() const { return m_Interactable; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value);
    void SetInteractable(bool value);
    void SetBlocksRaycasts(bool value);
    // "OnCanvasGroupChanged" to the game object's transform and all below, while active in the hierarchy.
    void NotifyGroupChanged();

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace UI
