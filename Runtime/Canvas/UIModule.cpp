/*
 * Registers the canvas classes, then gives RegisterModule the same empty function for all three
 * callbacks.
 */
#include "Runtime/Canvas/UIModule.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Objects/ModuleCallbacks.h"

namespace {

void UIModuleNothing() {}

}  // namespace

void RegisterUIModule()
{
    RegisterCanvasClassLifecycles();
    RegisterModule(&UIModuleNothing, &UIModuleNothing, &UIModuleNothing);
}
