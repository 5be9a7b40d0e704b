#include "Runtime/ScriptingAPI/GUIElements.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(GUIElement, "VexilEngine", "GUIElement", "VexilEngine", Behaviour) {}

TRANSIL_DEFINE_CLASS(GUITexture, "VexilEngine", "GUITexture", "VexilEngine", GUIElement)
{
    VEXIL_RECORD_BOUND_MEMBERS(GUITexture);
}

VEXIL_DEFINE_BOUND_MEMBERS(GUITexture)

TRANSIL_DEFINE_CLASS(GUILayer, "VexilEngine", "GUILayer", "VexilEngine", Behaviour)
{
    VEXIL_RECORD_BOUND_MEMBERS(GUILayer);
}

VEXIL_DEFINE_BOUND_MEMBERS(GUILayer)

}  // namespace VexilEngine
