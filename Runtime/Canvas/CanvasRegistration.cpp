/*
 * Hands the class system the registration and start-up functions of the three canvas classes.
 * Canvas alone also passes a clean-up function, since the canvas manager that the renderers look
 * up lives between its start-up and its clean-up.
 */
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterCanvasClassLifecycles()
{
    using UI::Canvas;
    SetClassLifecycleCallbacks(Canvas::GetClassIDStatic(), &Canvas::RegisterClass, &Canvas::InitializeClass, nullptr,
                               &Canvas::CleanupClass);
    using UI::CanvasRenderer;
    SetClassLifecycleCallbacks(CanvasRenderer::GetClassIDStatic(), &CanvasRenderer::RegisterClass,
                               &CanvasRenderer::InitializeClass, nullptr, nullptr);
    using UI::CanvasGroup;
    SetClassLifecycleCallbacks(CanvasGroup::GetClassIDStatic(), &CanvasGroup::RegisterClass,
                               &CanvasGroup::InitializeClass, nullptr, nullptr);
}
