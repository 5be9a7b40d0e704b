#pragma once
// The canvas manager: the ordered list of root canvases (every active canvas without a parent canvas and every
// nested one that overrides sorting) and the renderers with changes not yet written into their elements, per
// canvas. One per process, made by the canvas class's start-up. Main thread.
#include <map>
#include <set>
#include <vector>

namespace UI {

class Canvas;
class CanvasRenderer;

class CanvasManager {
public:
    // An overlay canvas goes before the first root whose sorting order is greater; others are appended.
    void AddRoot(Canvas* canvas);
    // Out of the list, its pending renderers dropped.
    void RemoveRoot(Canvas* canvas);
    void SortRoots();
    bool IsRoot(const Canvas* canvas) const;
    int GetRenderOrder(const Canvas* canvas) const;
    const std::vector<Canvas*>& GetRoots() const { return m_Roots; }

    void MarkPending(Canvas* canvas, CanvasRenderer* renderer);
    void UnmarkPending(Canvas* canvas, CanvasRenderer* renderer);
    // Every pending renderer of the canvas writes its changes, in set order; the set empties.
    void FlushPending(Canvas* canvas);
    bool IsPending(Canvas* canvas, CanvasRenderer* renderer) const;

private:
    std::vector<Canvas*> m_Roots;
    std::map<Canvas*, std::set<CanvasRenderer*>> m_Pending;
};

// Null outside the canvas class's start-up and clean-up.
CanvasManager* GetCanvasManagerPtr();
void CreateCanvasManager();
void DestroyCanvasManager();

}  // namespace UI
