/*
 * Registers the script classes of the screen-space GUI elements and the GUI layer with their base
 * classes, so that GUITexture and GUIText are both known to scripts as a GUIElement.
 */
#include "Runtime/ScriptingAPI/GUIElements.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(GUIElement, "VexilEngine", "GUIElement", "VexilEngine", Behaviour) {}

VEXIL_DEFINE_BOUND_CLASS(GUITexture, "VexilEngine", "GUITexture", "VexilEngine", GUIElement)

VEXIL_DEFINE_BOUND_CLASS(GUIText, "VexilEngine", "GUIText", "VexilEngine", GUIElement)

VEXIL_DEFINE_BOUND_CLASS(GUILayer, "VexilEngine", "GUILayer", "VexilEngine", Behaviour)

}  // namespace VexilEngine
