/*
 * Provides the two shared list pools and the colour setter, and registers their classes with the
 * script runtime. Each list pool keeps one static ObjectPool, created on first use, whose release
 * action empties the list before it goes back on the stack. Get and Release both pass through
 * StaticInit, so no caller has to initialise a pool first.
 */
#include "Packages/UI/Core/ObjectPool.h"

VEXIL_UI_DEFINE_POOL_RECORD(VexilEngine::UI::ComponentList, "ObjectPool`1[List`1[Component]]")
VEXIL_UI_DEFINE_POOL_RECORD(VexilEngine::UI::CanvasList, "ObjectPool`1[List`1[Canvas]]")

namespace VexilEngine::UI {

namespace {
template <class L>
void ClearList(L* list)
{
    list->Clear();
}
}  // namespace

ComponentListObjectPool* ComponentListPool::s_ComponentListPool = nullptr;
CanvasListObjectPool* CanvasListPool::s_CanvasListPool = nullptr;

TRANSIL_DEFINE_CLASS(ComponentListPool, "VexilEngine.UI", "ComponentListPool", "Packages", Transil::Object)
{
    b.StaticConstructor(&ComponentListPool::StaticInit);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Release);
}

void ComponentListPool::StaticInit()
{
    // StaticInit runs as the class's static constructor and again on every Get and Release. The
    // null check keeps the first pool; a new one would lose the stored lists and the count.
    if (s_ComponentListPool == nullptr)
        s_ComponentListPool = ComponentListObjectPool::New(
            nullptr, Transil::NewDelegateFromLambda<ComponentListObjectPool::ElementAction>(
                         [](ComponentList* list) { ClearList(list); }));
}

ComponentList* ComponentListPool::Get()
{
    StaticInit();
    return s_ComponentListPool->Get();
}

void ComponentListPool::Release(ComponentList* toRelease)
{
    StaticInit();
    s_ComponentListPool->Release(toRelease);
}

TRANSIL_DEFINE_CLASS(CanvasListPool, "VexilEngine.UI", "CanvasListPool", "Packages", Transil::Object)
{
    b.StaticConstructor(&CanvasListPool::StaticInit);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Release);
}

void CanvasListPool::StaticInit()
{
    // Only a release action is passed: lists are emptied on their way in, so Get has nothing to
    // clear.
    if (s_CanvasListPool == nullptr)
        s_CanvasListPool =
            CanvasListObjectPool::New(nullptr, Transil::NewDelegateFromLambda<CanvasListObjectPool::ElementAction>(
                                                   [](CanvasList* list) { ClearList(list); }));
}

CanvasList* CanvasListPool::Get()
{
    StaticInit();
    return s_CanvasListPool->Get();
}

void CanvasListPool::Release(CanvasList* toRelease)
{
    StaticInit();
    s_CanvasListPool->Release(toRelease);
}

TRANSIL_DEFINE_CLASS(SetPropertyUtility, "VexilEngine.UI", "SetPropertyUtility", "Packages", Transil::Object)
{
    TRANSIL_METHOD(SetColor);
}

bool SetPropertyUtility::SetColor(Color& currentValue, Color newValue)
{
    // The comparison is exact, with no tolerance. A NaN channel never equals itself, so such a
    // colour is stored and reported as changed every time.
    if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b &&
        currentValue.a == newValue.a)
        return false;
    currentValue = newValue;
    return true;
}

}  // namespace VexilEngine::UI
