#include "Packages/UI/Core/CanvasUpdateRegistry.h"

#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <string>

TRANSIL_DEFINE_ENUM(VexilEngine::UI::CanvasUpdate, "VexilEngine.UI", "CanvasUpdate", "Packages")
{
    b.Value("Prelayout", 0);
    b.Value("Layout", 1);
    b.Value("PostLayout", 2);
    b.Value("PreRender", 3);
    b.Value("LatePreRender", 4);
    b.Value("MaxUpdateValue", 5);
}

namespace VexilEngine::UI {

TRANSIL_DEFINE_INTERFACE(ICanvasElement, "VexilEngine.UI", "ICanvasElement", "Packages")
{
    b.Declaration("Rebuild", {Transil::TypeOf<CanvasUpdate>()}, Transil::TypeOf<void>(), Transil::kMethodPublic);
    b.Declaration("get_transform", {}, Transil::TypeOf<Transform*>(), Transil::kMethodPublic);
    b.Declaration("IsDestroyed", {}, Transil::TypeOf<bool>(), Transil::kMethodPublic);
}

namespace Collections {

TRANSIL_DEFINE_CLASS(IndexedSet, "VexilEngine.UI.Collections", "IndexedSet`1", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(Remove);
    TRANSIL_METHOD(RemoveAt);
    TRANSIL_METHOD(Contains);
    TRANSIL_METHOD(IndexOf);
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(get_IsReadOnly);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(CopyTo);
    TRANSIL_METHOD(Insert);
    TRANSIL_METHOD(GetEnumerator);
}

void IndexedSet::Ctor()
{
    m_List = ObjectList::New();
    m_Dictionary = Transil::New<ObjectIndexMap>();
}

void IndexedSet::Add(Transil::Object* item)
{
    if (m_Dictionary->ContainsKey(item))
        return;
    m_List->Add(item);
    m_Dictionary->set_Item(item, m_List->Count() - 1);
}

bool IndexedSet::Remove(Transil::Object* item)
{
    int32_t index = -1;
    if (!m_Dictionary->TryGetValue(item, index))
        return false;
    RemoveAt(index);
    return true;
}

// The last item fills the hole, so a removal costs the same wherever the item is; the order is not kept.
void IndexedSet::RemoveAt(int32_t index)
{
    Transil::Object* item = m_List->get_Item(index);
    m_Dictionary->Remove(item);
    const int32_t last = m_List->Count() - 1;
    if (index == last) {
        m_List->RemoveAt(last);
        return;
    }
    Transil::Object* moved = m_List->get_Item(last);
    m_List->set_Item(index, moved);
    m_Dictionary->set_Item(moved, index);
    m_List->RemoveAt(last);
}

bool IndexedSet::Contains(Transil::Object* item) { return m_Dictionary->ContainsKey(item); }

int32_t IndexedSet::IndexOf(Transil::Object* item)
{
    int32_t index = -1;
    return m_Dictionary->TryGetValue(item, index) ? index : -1;
}

void IndexedSet::set_Item(int32_t index, Transil::Object* value)
{
    Transil::Object* old = m_List->get_Item(index);
    m_Dictionary->Remove(old);
    m_List->set_Item(index, value);
    m_Dictionary->set_Item(value, index);
}

void IndexedSet::Clear()
{
    m_List->Clear();
    m_Dictionary->Clear();
}

void IndexedSet::Insert(int32_t, Transil::Object*)
{
    Transil::ThrowNotSupported(
        "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
}

Transil::Object* IndexedSet::GetEnumerator() { Transil::ThrowNotImplemented(); }

}  // namespace Collections

CanvasUpdateRegistry* CanvasUpdateRegistry::s_Instance = nullptr;

TRANSIL_DEFINE_CLASS(CanvasUpdateRegistry, "VexilEngine.UI", "CanvasUpdateRegistry", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_instance);
    TRANSIL_METHOD(RegisterCanvasElementForLayoutRebuild);
    TRANSIL_METHOD(RegisterCanvasElementForGraphicRebuild);
    TRANSIL_METHOD(UnRegisterCanvasElementForRebuild);
    TRANSIL_METHOD(IsRebuildingLayout);
    TRANSIL_METHOD(IsRebuildingGraphics);
    TRANSIL_METHOD(PerformUpdate);
}

void CanvasUpdateRegistry::Ctor()
{
    m_LayoutRebuildQueue = Transil::New<Collections::IndexedSet>();
    m_GraphicRebuildQueue = Transil::New<Collections::IndexedSet>();
    Canvas::add_willRenderCanvases(
        Transil::NewDelegate<WillRenderCanvases, &CanvasUpdateRegistry::PerformUpdate>(this));
}

CanvasUpdateRegistry* CanvasUpdateRegistry::get_instance()
{
    if (s_Instance == nullptr)
        s_Instance = Transil::New<CanvasUpdateRegistry>();
    return s_Instance;
}

namespace {
bool IsNullOrDestroyedElement(Transil::Object* item)
{
    if (item == nullptr)
        return true;
    if (auto* engineObject = Transil::As<VexilEngine::Object>(item))
        if (!EventSystems::IsLive(engineObject))
            return true;
    return reinterpret_cast<ICanvasElement*>(item)->IsDestroyed();
}

Transil::String* ElementText(ICanvasElement* element)
{
    return element != nullptr ? Transil::ObjectToString(element) : Transil::String::New("null");
}
}  // namespace

bool CanvasUpdateRegistry::ObjectValidForUpdate(ICanvasElement* element)
{
    if (element == nullptr)
        return false;
    if (auto* engineObject = Transil::As<VexilEngine::Object>(element))
        return EventSystems::IsLive(engineObject);
    return true;
}

int32_t CanvasUpdateRegistry::ParentCount(Transform* child)
{
    if (!EventSystems::IsLive(child))
        return 0;
    int32_t count = 0;
    for (Transform* parent = child->get_parent(); EventSystems::IsLive(parent); parent = parent->get_parent())
        ++count;
    return count;
}

// Parents before their children: a layout sizes its children from its own rectangle, so that must be settled first.
int32_t CanvasUpdateRegistry::SortLayoutList(ICanvasElement* a, ICanvasElement* b)
{
    return ParentCount(a->get_transform()) - ParentCount(b->get_transform());
}

void CanvasUpdateRegistry::RunStages(Collections::IndexedSet* queue, CanvasUpdate first, CanvasUpdate last)
{
    for (int32_t stage = int32_t(first); stage <= int32_t(last); ++stage) {
        for (int32_t i = 0; i < queue->Count(); ++i) {
            auto* element = queue->At<ICanvasElement>(i);
            if (!ObjectValidForUpdate(element))
                continue;
            // One element that throws is logged against its object and the rest still rebuild; the count is read
            // anew each turn, as a rebuild may queue more elements behind it.
            try {
                element->Rebuild(CanvasUpdate(stage));
            } catch (const Transil::ScriptException& e) {
                Transform* context = nullptr;
                try {
                    context = element->get_transform();
                } catch (const Transil::ScriptException&) {
                    context = nullptr;
                }
                Debug::LogException(e.Get(), context);
            }
        }
    }
}

void CanvasUpdateRegistry::PerformUpdate()
{
    // A rebuild that forces the canvases' update (Canvas.ForceUpdateCanvases) comes back here: the outer pass
    // finishes the queues.
    if (m_InUpdate)
        return;
    m_InUpdate = true;
    m_LayoutRebuildQueue->RemoveAll(&IsNullOrDestroyedElement);
    m_GraphicRebuildQueue->RemoveAll(&IsNullOrDestroyedElement);

    m_PerformingLayoutUpdate = true;
    m_LayoutRebuildQueue->Sort([](Transil::Object* a, Transil::Object* b) {
        return SortLayoutList(reinterpret_cast<ICanvasElement*>(a), reinterpret_cast<ICanvasElement*>(b));
    });
    RunStages(m_LayoutRebuildQueue, CanvasUpdate::Prelayout, CanvasUpdate::PostLayout);
    m_LayoutRebuildQueue->Clear();

    m_PerformingLayoutUpdate = false;
    m_PerformingGraphicUpdate = true;
    RunStages(m_GraphicRebuildQueue, CanvasUpdate::PreRender, CanvasUpdate::LatePreRender);
    m_GraphicRebuildQueue->Clear();
    m_PerformingGraphicUpdate = false;
    m_InUpdate = false;
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    get_instance()->InternalRegisterCanvasElementForLayoutRebuild(element);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    get_instance()->InternalRegisterCanvasElementForGraphicRebuild(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element)
{
    get_instance()->InternalUnRegisterCanvasElementForLayoutRebuild(element);
    get_instance()->InternalUnRegisterCanvasElementForGraphicRebuild(element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return get_instance()->m_PerformingLayoutUpdate; }

bool CanvasUpdateRegistry::IsRebuildingGraphics() { return get_instance()->m_PerformingGraphicUpdate; }

void CanvasUpdateRegistry::InternalRegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    m_LayoutRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::InternalRegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    if (m_PerformingGraphicUpdate) {
        const std::string text = "Trying to add " + ElementText(element)->ToUtf8() +
                                 " for graphic rebuild while we are already inside a graphic rebuild loop. This is "
                                 "not supported.";
        Debug::LogError(Transil::String::New(text.c_str()));
        return;
    }
    m_GraphicRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    if (m_PerformingLayoutUpdate) {
        const std::string text = "Trying to remove " + ElementText(element)->ToUtf8() +
                                 " from rebuild list while we are already inside a rebuild loop. This is not "
                                 "supported.";
        Debug::LogError(Transil::String::New(text.c_str()));
        return;
    }
    m_LayoutRebuildQueue->Remove(element);
}

void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    if (m_PerformingGraphicUpdate) {
        const std::string text = "Trying to remove " + ElementText(element)->ToUtf8() +
                                 " from rebuild list while we are already inside a rebuild loop. This is not "
                                 "supported.";
        Debug::LogError(Transil::String::New(text.c_str()));
        return;
    }
    m_GraphicRebuildQueue->Remove(element);
}

}  // namespace VexilEngine::UI
