/*
 * Keeps the list of root canvases, whose positions are their render order, and for each canvas the
 * set of renderers with unwritten changes. Renderers put themselves into a set through
 * MarkPending, and FlushPending has them write. The pointers are not owned, so canvases and
 * renderers must be taken out before they are destroyed.
 */
#include "Runtime/Canvas/CanvasManager.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasRenderer.h"

#include <algorithm>

namespace UI {

namespace {
CanvasManager* s_CanvasManager = nullptr;
}  // namespace

void CanvasManager::AddRoot(Canvas* canvas)
{
    if (canvas->GetRenderMode() != kRenderOverlay) {
        m_Roots.push_back(canvas);
        return;
    }
    // The comparison is strict, so a canvas goes after those of equal order: a new 5 among overlay
    // roots 0, 5, 9 lands between 5 and 9.
    auto it = std::find_if(m_Roots.begin(), m_Roots.end(), [canvas](const Canvas* other) {
        return other->GetSortingOrder() > canvas->GetSortingOrder();
    });
    m_Roots.insert(it, canvas);
}

void CanvasManager::RemoveRoot(Canvas* canvas)
{
    auto it = std::find(m_Roots.begin(), m_Roots.end(), canvas);
    if (it != m_Roots.end())
        m_Roots.erase(it);
    // The dropped renderers keep their dirty flags; they are queued again at their next MarkDirty
    // under a canvas.
    m_Pending.erase(canvas);
}

void CanvasManager::SortRoots()
{
    std::sort(m_Roots.begin(), m_Roots.end(), [](const Canvas* a, const Canvas* b) {
        const int mode = a->GetRenderMode();
        if (mode != b->GetRenderMode())
            return false;
        if (mode == kRenderCamera)
            return a->GetPlaneDistance() > b->GetPlaneDistance();
        if (mode == kRenderOverlay)
            return a->GetSortingOrder() < b->GetSortingOrder();
        return false;
    });
}

bool CanvasManager::IsRoot(const Canvas* canvas) const
{
    return std::find(m_Roots.begin(), m_Roots.end(), canvas) != m_Roots.end();
}

int CanvasManager::GetRenderOrder(const Canvas* canvas) const
{
    auto it = std::find(m_Roots.begin(), m_Roots.end(), canvas);
    // A canvas that is not in the list gets the list's size, so 3 when there are three roots.
    return int(it - m_Roots.begin());
}

void CanvasManager::MarkPending(Canvas* canvas, CanvasRenderer* renderer)
{
    if (canvas != nullptr)
        m_Pending[canvas].insert(renderer);
}

void CanvasManager::UnmarkPending(Canvas* canvas, CanvasRenderer* renderer)
{
    if (canvas == nullptr)
        return;
    auto it = m_Pending.find(canvas);
    if (it != m_Pending.end())
        it->second.erase(renderer);
}

void CanvasManager::FlushPending(Canvas* canvas)
{
    if (canvas == nullptr)
        return;
    auto it = m_Pending.find(canvas);
    if (it == m_Pending.end())
        return;
    // A renderer's changes never add to the set being flushed; the set is taken first all the same.
    std::set<CanvasRenderer*> renderers;
    // The map entry stays, now with an empty set. A renderer that ApplyDirtyFlags turns away, for
    // instance while inactive, keeps its flags but is no longer queued.
    renderers.swap(it->second);
    for (CanvasRenderer* renderer : renderers)
        renderer->ApplyDirtyFlags();
}

bool CanvasManager::IsPending(Canvas* canvas, CanvasRenderer* renderer) const
{
    // Looks up with find, so that asking about an unknown canvas adds no entry.
    auto it = m_Pending.find(canvas);
    return it != m_Pending.end() && it->second.count(renderer) != 0;
}

CanvasManager* GetCanvasManagerPtr() { return s_CanvasManager; }

void CreateCanvasManager()
{
    if (s_CanvasManager == nullptr)
        s_CanvasManager = new CanvasManager();
}

void DestroyCanvasManager()
{
    delete s_CanvasManager;
    // Cleared so that later callers get null and CreateCanvasManager can make a new one.
    s_CanvasManager = nullptr;
}

}  // namespace UI
