#include "Runtime/ScriptingAPI/GUIElements.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(GUIElement, "VexilEngine", "GUIElement", "VexilEngine", Behaviour) {}

TRANSIL_DEFINE_CLASS(GUITexture, "VexilEngine", "GUITexture", "VexilEngine", GUIElement)
{
    VEXIL_RECORD_BOUND_MEMBERS(GUITexture);
}

VEXIL_DEFINE_BOUND_MEMBERS(GUITexture)

TRANSIL_DEFINE_CLASS(GUIText, "VexilEngine", "GUIText", "VexilEngine", GUIElement)
{
    VEXIL_RECORD_BOUND_MEMBERS(GUIText);
}

VEXIL_DEFINE_BOUND_MEMBERS(GUIText)

TRANSIL_DEFINE_CLASS(GUILayer, "VexilEngine", "GUILayer", "VexilEngine", Behaviour)
{
    VEXIL_RECORD_BOUND_MEMBERS(GUILayer);
}

VEXIL_DEFINE_BOUND_MEMBERS(GUILayer)

}  // namespace VexilEngine
