#pragma once
// The once-a-frame rebuild of the UI: elements whose layout or geometry changed queue themselves here
// (ICanvasElement), and just before the canvases draw (Canvas.willRenderCanvases) the registry runs the three
// layout stages over the layout queue, parents first, then the two render stages over the graphic queue. Its
// queues are IndexedSets: an ordered set with constant-time membership whose removal moves the last element into
// the freed slot.
#include "Packages/UI/Core/ObjectPool.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

#include <cstdint>

namespace VexilEngine::UI {

enum class CanvasUpdate : int32_t {
    Prelayout = 0,
    Layout = 1,
    PostLayout = 2,
    PreRender = 3,
    LatePreRender = 4,
    MaxUpdateValue = 5,
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::CanvasUpdate);

namespace VexilEngine::UI {

// What the queues hold; a call goes to the implementing class's own member.
struct ICanvasElement : Transil::Object {
    TRANSIL_CLASS(ICanvasElement);
    void Rebuild(CanvasUpdate executing)
    {
        Transil::CallInterface<void, CanvasUpdate>(this, StaticClass(), "Rebuild", executing);
    }
    Transform* get_transform() { return Transil::CallInterface<Transform*>(this, StaticClass(), "get_transform"); }
    bool IsDestroyed() { return Transil::CallInterface<bool>(this, StaticClass(), "IsDestroyed"); }
};

namespace Collections {

using ObjectList = Transil::List<Transil::Object*>;
using ObjectIndexMap = Transil::Dictionary<Transil::Object*, int32_t>;

// An ordered set of objects: no element twice, membership and removal by the map, no ordering kept by removal.
// Iteration is by index only: Insert and the enumerators always fail.
struct IndexedSet : Transil::Object {
    TRANSIL_CLASS(IndexedSet);
    TRANSIL_DECLARE_FIELD(ObjectList*, m_List, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(ObjectIndexMap*, m_Dictionary, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Add(Transil::Object* item);
    bool Remove(Transil::Object* item);
    void RemoveAt(int32_t index);
    bool Contains(Transil::Object* item);
    int32_t IndexOf(Transil::Object* item);
    Transil::Object* get_Item(int32_t index) { return m_List->get_Item(index); }
    void set_Item(int32_t index, Transil::Object* value);
    int32_t get_Count() { return m_List->Count(); }
    int32_t Count() { return m_List->Count(); }
    bool get_IsReadOnly() { return false; }
    void Clear();
    void CopyTo(Transil::Array<Transil::Object*>* array, int32_t arrayIndex) { m_List->CopyTo(array, arrayIndex); }
    [[noreturn]] void Insert(int32_t index, Transil::Object* item);
    [[noreturn]] Transil::Object* GetEnumerator();
    // Every element the predicate accepts goes; the element moved into a freed slot is tested again.
    template <class Predicate>
    void RemoveAll(Predicate match)
    {
        int32_t i = 0;
        while (i < m_List->Count()) {
            Transil::Object* item = m_List->get_Item(i);
            if (match(item))
                Remove(item);
            else
                ++i;
        }
    }
    // Sorts the list by the comparison (negative, zero, positive), then maps every element to its new index.
    template <class Compare>
    void Sort(Compare compare)
    {
        SortSmallList(m_List, compare);
        for (int32_t i = 0; i < m_List->Count(); ++i)
            m_Dictionary->set_Item(m_List->get_Item(i), i);
    }
    template <class T>
    T* At(int32_t index)
    {
        return reinterpret_cast<T*>(m_List->get_Item(index));
    }
};

}  // namespace Collections

// The scheduler; main thread only. A nested update (a Rebuild that forces the canvases to update) returns at once:
// the queues are walked once per frame, each element once per stage.
struct CanvasUpdateRegistry : Transil::Object {
    TRANSIL_CLASS(CanvasUpdateRegistry);
    TRANSIL_DECLARE_FIELD(bool, m_PerformingLayoutUpdate, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_PerformingGraphicUpdate, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_InUpdate, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Collections::IndexedSet*, m_LayoutRebuildQueue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Collections::IndexedSet*, m_GraphicRebuildQueue, .Flags(Transil::kFieldPrivate));

    static CanvasUpdateRegistry* s_Instance;

    void Ctor();
    static CanvasUpdateRegistry* get_instance();
    static void RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static void RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();

    void InternalRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    void InternalRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    void InternalUnRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    void InternalUnRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    void PerformUpdate();
    static bool ObjectValidForUpdate(ICanvasElement* element);
    static int32_t ParentCount(Transform* child);
    static int32_t SortLayoutList(ICanvasElement* a, ICanvasElement* b);
    // The tests' clean slate: the next use makes a new registry.
    static void ResetForTests() { s_Instance = nullptr; }

private:
    void RunStages(Collections::IndexedSet* queue, CanvasUpdate first, CanvasUpdate last);
};

}  // namespace VexilEngine::UI
