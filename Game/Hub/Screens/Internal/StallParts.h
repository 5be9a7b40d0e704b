#pragma once
// The small moves the hub's stall screens (tavern, rarities, garden, endless) share: a part shown or hidden by
// its object, a text set, a button's tap object and its collider (3D or 2D), and the close that every character screen does.
// Each tolerates a part the prefab left empty.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/SimpleButton.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/String.h"

#include <string>

namespace Game::StallParts {

// Activates or deactivates the part's game object.
inline void Show(VexilEngine::Component* part, bool shown)
{
    if (Alive(part))
        part->get_gameObject()->SetActive(shown);
}

inline void Show(VexilEngine::GameObject* object, bool shown)
{
    if (Alive(object))
        object->SetActive(shown);
}

inline void SetText(SdfText::SdfTextMesh* mesh, const std::string& text)
{
    if (Alive(mesh))
        ExtensionMethods::SetText(mesh, Transil::String::New(text));
}

inline void SetText(SdfText::SdfTextMesh* mesh, Transil::String* text)
{
    if (Alive(mesh))
        ExtensionMethods::SetText(mesh, text == nullptr ? Transil::String::New("") : text);
}

inline std::string TextOf(Transil::String* text) { return text == nullptr ? std::string() : text->ToUtf8(); }

inline FingerTappable* TapOf(SimpleButton* button) { return Alive(button) ? button->tappable : nullptr; }

inline void ShowButton(SimpleButton* button, bool shown) { Show(TapOf(button), shown); }

inline void SetCollider(VexilEngine::Component* part, bool enabled)
{
    if (!Alive(part))
        return;
    if (auto* collider = part->GetComponent<VexilEngine::Collider>(); Alive(collider))
        collider->set_enabled(enabled);
    if (auto* collider = part->GetComponent<VexilEngine::Collider2D>(); Alive(collider))
        collider->set_enabled(enabled);
}

inline void SetLocalX(VexilEngine::Component* part, float x)
{
    if (!Alive(part))
        return;
    VexilEngine::Vector3 at = part->get_transform()->get_localPosition();
    at.x = x;
    part->get_transform()->set_localPosition(at);
}

// The close of every character screen: the camera back to the home zoom, panning given back, the screen gone.
inline void Close(ClosableGui* screen)
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
        screen->ZoomBack();
        input->DisablePan = false;
    }
    VexilEngine::Object::Destroy(screen->get_gameObject());
}

}  // namespace Game::StallParts
