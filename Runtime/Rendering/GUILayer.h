#pragma once
// Screen-space GUI elements and the GUI layer that draws them. GUIElement (class 133, abstract) is the base of
// the element kinds (GUITexture, 131); the live elements are kept by instance ID in one global registry whose
// additions and removals take effect at the next GUI layer draw. GUILayer (class 92) sits on a camera's game
// object: after the camera's image it draws the registered elements in its camera's pixel space, by ascending
// z of their local position, and answers which element lies under a screen point. Main thread.
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Behaviour.h"

#include <set>
#include <vector>

class GUIElement : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(GUIElement, Behaviour)
public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode);
    ~GUIElement() override;

    // Queue the element's addition to, or removal from, the registry.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element for a camera whose pixel rect is given.
    virtual void RenderGUIElement(const Rectf& cameraPixelRect) = 0;
    // The element's rectangle in the camera's pixel space, from the bottom left of its viewport.
    virtual Rectf GetScreenRect(const Rectf& cameraPixelRect) = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// The live elements by instance ID, ascending, and the queued changes in their order.
class GUIElementRegistry {
public:
    void QueueAdd(SInt32 instanceID) { m_Pending.push_back({true, instanceID}); }
    void QueueRemove(SInt32 instanceID) { m_Pending.push_back({false, instanceID}); }
    void ApplyPendingChanges();
    const std::set<SInt32>& GetRegistered() const { return m_Registered; }

private:
    struct Change {
        bool add;
        SInt32 instanceID;
    };
    std::set<SInt32> m_Registered;
    std::vector<Change> m_Pending;
};

// Made by GUILayer's class start-up, freed by its clean-up; null outside.
GUIElementRegistry* GetGUIElementRegistry();

class GUILayer : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(GUILayer, Behaviour)
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode);
    ~GUILayer() override;

    // A layer is never listed: its camera finds it on the game object.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Applies the queued changes and draws the registered elements of the camera's culling mask.
    void RenderGUILayer();
    // The topmost element under the screen point (z ignored) in the camera's viewport: greatest z, the lowest
    // instance ID among equals; elements on layer 2 are never hit. Null when none.
    GUIElement* HitTest(const Vector3f& screenPosition);

    static void InitializeClass();
    static void CleanupClass();
};

class Camera;
// The camera render's GUI: drawn when the camera's game object has an enabled GUI layer.
void RenderCameraGUILayer(Camera& camera);

// GUILayer's and GUIElement's class lifecycles, before the class registry is built.
void RegisterGUILayerClassLifecycles();
