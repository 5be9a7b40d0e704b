/*
 * Builds a set-up with at most one colour target and one depth target, taking the pending load and
 * store actions off the surfaces as it goes.
 */
#include "Runtime/GraphicsDevice/RenderSurface.h"

void InitRenderTargetSetup(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Resetting the whole record first empties colour slots 1 to 7 left by earlier use.
    setup = RenderTargetSetup();
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.mipLevel = 0;
    setup.cubeFace = -1;
    if (color != nullptr) {
        setup.colorLoadAction[0] = color->loadAction;
        setup.colorStoreAction[0] = color->storeAction;
        color->loadAction = color->storeAction = 0;
    }
    if (depth != nullptr) {
        setup.depthLoadAction = depth->loadAction;
        setup.depthStoreAction = depth->storeAction;
        depth->loadAction = depth->storeAction = 0;
    }
}
