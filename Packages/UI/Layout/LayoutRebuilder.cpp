/*
 * Turns a change to one rectangle into a single queued layout pass over the tree it belongs to.
 * Marking climbs to the topmost rectangle in an unbroken chain of layout groups and registers a
 * pooled LayoutRebuilder for it, unless an equal one is queued. When the registry reaches the
 * Layout stage, Rebuild walks that tree four times, gathering sizes bottom-up and applying them
 * top-down, first horizontally and then vertically. Component and child lists are read once per
 * rebuild and shared through static caches, which the LayoutUtility size queries also use. The
 * statics have no locks, so use one thread.
 */
#include "Packages/UI/Layout/LayoutRebuilder.h"

#include "Packages/UI/Core/Graphic.h"
#include "Packages/UI/EventSystems/ExecuteEvents.h"

#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace VexilEngine::UI {

using EventSystems::IsLive;

TRANSIL_DEFINE_INTERFACE(ILayoutController, "VexilEngine.UI", "ILayoutController", "Packages")
{
    b.Declaration("SetLayoutHorizontal", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
    b.Declaration("SetLayoutVertical", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
}

// Declares no methods: what counts is whether a component has it, as a kind bit and as the test
// that lets MarkLayoutForRebuild climb to a parent.
TRANSIL_DEFINE_INTERFACE(ILayoutGroup, "VexilEngine.UI", "ILayoutGroup", "Packages") {}

TRANSIL_DEFINE_INTERFACE(ILayoutSelfController, "VexilEngine.UI", "ILayoutSelfController", "Packages") {}

TRANSIL_DEFINE_INTERFACE(ILayoutIgnorer, "VexilEngine.UI", "ILayoutIgnorer", "Packages")
{
    b.Declaration("get_ignoreLayout", {}, Transil::TypeOf<bool>(), Transil::kMethodPublic);
}

namespace {
using RebuilderPool = ObjectPool<LayoutRebuilder>;
using RebuilderList = Transil::List<LayoutRebuilder*>;

RebuilderPool* s_RebuilderPool = nullptr;
// Rebuilders whose layout ran this update; they stay in the registry's queue until it is cleared, so they go back
// to the pool only once no layout update is running.
RebuilderList* s_FinishedRebuilders = nullptr;
// Non-null also means subscribed, which is what StaticInit tests before it adds the handler.
ReapplyDrivenProperties* s_ReapplyHandler = nullptr;

using TransformList = Transil::List<Transform*>;

// The component and child lists of the running rebuild by rectangle: an open-addressed table in native memory (the
// lists stay reachable through s_CachedLists and s_CachedChildren, collected lists held by these statics).
struct CacheSlot {
    RectTransform* rect = nullptr;
    ComponentList* components = nullptr;
    TransformList* children = nullptr;
    uint32_t order = 0;  // its place in `used`
};
struct ComponentCache {
    // The slots themselves, open-addressed by rectangle: a look-up reads the slot it finds, nothing else. At most
    // half full; `used` lists the filled ones in the order they were made.
    std::vector<CacheSlot> slots;
    std::vector<uint32_t> used;
    // The layout's walks visit the rectangles in the order the first one met them: the one made after the last
    // found is tried before the table.
    size_t last = 0;
    // The product's high bits folded down: objects share their low address bits.
    static size_t HashOf(RectTransform* rect)
    {
        // Multiplying carries information upwards only. Addresses aligned to 16 bytes keep four
        // zero bits at the bottom of the product, so without the folding a mask of 255 would reach
        // just 16 of the 256 slots.
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(rect)) * 0x9E3779B97F4A7C15ull;
        return size_t(h ^ (h >> 29) ^ (h >> 47));
    }
    // The entry of the rectangle, made when new; valid until the next new entry.
    CacheSlot& Slot(RectTransform* rect)
    {
        // A guess that is checked against the key, so a wrong one costs a single comparison. After
        // a walk over A, B, C, the next walk finds A through the table, which sets last to 0, and
        // then hits B and C here.
        if (last + 1 < used.size()) {
            CacheSlot& next = slots[used[last + 1]];
            if (next.rect == rect) {
                ++last;
                return next;
            }
        }
        const size_t mask = slots.size() - 1;
        if (!slots.empty()) {
            for (size_t i = HashOf(rect) & mask;; i = (i + 1) & mask) {
                CacheSlot& slot = slots[i];
                if (slot.rect == rect) {
                    last = slot.order;
                    return slot;
                }
                // Entries are not removed one by one, so a free slot ends the probe: the rectangle
                // would have been placed here or earlier.
                if (slot.rect == nullptr)
                    break;
            }
        }
        // Keeps half the slots free, so each probe meets a free one and stops. With 256 slots the
        // 128th entry still fits, (127 + 1) * 2 being 256, and the 129th doubles the table.
        // Growing moves the entries, so the place is searched for afterwards with the new mask.
        if ((used.size() + 1) * 2 > slots.size())
            Grow();
        const size_t newMask = slots.size() - 1;
        size_t i = HashOf(rect) & newMask;
        while (slots[i].rect != nullptr)
            i = (i + 1) & newMask;
        last = used.size();
        slots[i] = CacheSlot{rect, nullptr, nullptr, uint32_t(last)};
        used.push_back(uint32_t(i));
        return slots[i];
    }
    // Sizes stay powers of two, 256, 512 and so on, which the masking in Slot needs. Entries are
    // put back through `used`, whose numbers are rewritten in place, so each entry's order and the
    // `last` hint stay valid.
    void Grow()
    {
        std::vector<CacheSlot> old(slots.size() < 256 ? 256 : slots.size() * 2);
        old.swap(slots);
        const size_t mask = slots.size() - 1;
        for (uint32_t& index : used) {
            const CacheSlot& entry = old[index];
            size_t i = HashOf(entry.rect) & mask;
            while (slots[i].rect != nullptr)
                i = (i + 1) & mask;
            slots[i] = entry;
            index = uint32_t(i);
        }
    }
    void Clear()
    {
        for (const uint32_t index : used)
            slots[index] = CacheSlot{};
        used.clear();
        last = 0;
    }
};
ComponentCache* s_ComponentCache = nullptr;
Transil::List<ComponentList*>* s_CachedLists = nullptr;
Transil::List<TransformList*>* s_CachedChildren = nullptr;
Transil::List<TransformList*>* s_FreeChildren = nullptr;
Transil::List<ComponentList*>* s_FreeLists = nullptr;  // the component lists of earlier rebuilds, emptied
TransformList* s_NoChildren = nullptr;                 // shared by every rectangle without children; never filled
// Number of live RebuildComponentScope objects; above zero, BorrowComponents takes its lists from
// the cache, at zero from ComponentListPool.
int32_t s_CachingDepth = 0;

// Reads the components on the first request and hands out the same list until the cache is
// cleared, so a component added midway is not noticed by the running rebuild. Whether a component
// is enabled is not stored here.
ComponentList* SlotComponents(CacheSlot& slot)
{
    if (slot.components == nullptr) {
        ComponentList* cached;
        if (s_FreeLists->Count() > 0) {
            cached = s_FreeLists->get_Item(s_FreeLists->Count() - 1);
            s_FreeLists->RemoveAt(s_FreeLists->Count() - 1);
        } else {
            cached = ComponentList::New();
        }
        slot.rect->GetComponents<Component>(cached);
        s_CachedLists->Add(cached);
        slot.components = cached;
    }
    return slot.components;
}

TransformList* SlotChildren(CacheSlot& slot)
{
    if (slot.children == nullptr) {
        const int32_t count = slot.rect->get_childCount();
        if (count == 0) {
            if (s_NoChildren == nullptr)
                s_NoChildren = TransformList::New();
            // The shared list is not added to s_CachedChildren: recycled from there, it would be
            // handed out and filled for another rectangle, and every childless rectangle holding
            // it would then seem to have those children.
            slot.children = s_NoChildren;
            return slot.children;
        }
        TransformList* children;
        if (s_FreeChildren->Count() > 0) {
            children = s_FreeChildren->get_Item(s_FreeChildren->Count() - 1);
            s_FreeChildren->RemoveAt(s_FreeChildren->Count() - 1);
        } else {
            children = TransformList::New();
        }
        for (int32_t i = 0; i < count; ++i)
            children->Add(slot.rect->GetChild(i));
        s_CachedChildren->Add(children);
        slot.children = children;
    }
    return slot.children;
}

// The component cache of one rebuild: its lists are emptied for the next rebuild when it ends, thrown out or not.
struct RebuildComponentScope {
    RebuildComponentScope()
    {
        if (s_ComponentCache == nullptr)
            s_ComponentCache = new ComponentCache();
        if (s_CachedLists == nullptr) {
            s_CachedLists = Transil::List<ComponentList*>::New();
            s_CachedChildren = Transil::List<TransformList*>::New();
            s_FreeChildren = Transil::List<TransformList*>::New();
            s_FreeLists = Transil::List<ComponentList*>::New();
        }
        ++s_CachingDepth;
    }
    ~RebuildComponentScope()
    {
        // A nested rebuild leaves everything in place, since the outer one still uses these lists
        // and slots. Only the last scope to end clears them.
        if (--s_CachingDepth > 0)
            return;
        for (int32_t i = 0; i < s_CachedLists->Count(); ++i) {
            ComponentList* components = s_CachedLists->get_Item(i);
            components->Clear();
            s_FreeLists->Add(components);
        }
        s_CachedLists->Clear();
        for (int32_t i = 0; i < s_CachedChildren->Count(); ++i) {
            TransformList* children = s_CachedChildren->get_Item(i);
            children->Clear();
            s_FreeChildren->Add(children);
        }
        s_CachedChildren->Clear();
        s_ComponentCache->Clear();
    }
};

RebuilderPool* Rebuilders()
{
    if (s_RebuilderPool == nullptr) {
        s_RebuilderPool = RebuilderPool::New(nullptr, nullptr);
        s_FinishedRebuilders = RebuilderList::New();
    }
    return s_RebuilderPool;
}

// Not enabled, or not active and enabled: the second covers the first.
bool IsDisabledBehaviour(Component* component) { return !LayoutRebuilder::IsEnabledForLayout(component); }

bool HasKind(Component* component, uint32_t kind) { return (LayoutRebuilder::KindsOf(component) & kind) != 0; }

// The kinds of the classes met so far: class records live as long as the program.
struct KindTable {
    std::vector<std::pair<const Transil::Class*, uint32_t>> entries;
};
KindTable& Kinds()
{
    static KindTable* table = new KindTable();
    return *table;
}

// Children first: a rectangle without layout elements ends the descent.
void CalculateLayoutInputs(RectTransform* rect, bool horizontal)
{
    if (rect == nullptr)  // the root is live, and so are the children GetChild gives
        return;
    // Both lists from one look-up: the slot may move once the children are visited.
    CacheSlot& slot = s_ComponentCache->Slot(rect);
    ComponentList* components = SlotComponents(slot);
    // The enabled elements, each tested once (a rectangle with more than the array holds tests the rest again).
    constexpr int32_t kKept = 16;
    int32_t kept[kKept];
    int32_t keptCount = 0;
    bool more = false;
    for (int32_t i = 0; i < components->Count(); ++i) {
        Component* component = components->get_Item(i);
        if (!HasKind(component, LayoutRebuilder::kElement) || IsDisabledBehaviour(component))
            continue;
        if (keptCount < kKept)
            kept[keptCount++] = i;
        else
            more = true;
    }
    if (keptCount > 0) {
        TransformList* children = SlotChildren(slot);
        const int32_t childCount = children->Count();
        // The children finish before this rectangle's own elements run, so those can read what the
        // children have just calculated.
        for (int32_t i = 0; i < childCount; ++i)
            CalculateLayoutInputs(LayoutRebuilder::AsRect(children->get_Item(i)), horizontal);
        // Kept indexes are used as they are; after the sixteenth, the loop carries on through the
        // rest of the component list, testing each one. With 20 enabled elements, kept holds 0 to
        // 15 and last is 20, so 20 - 15 - 1 = 4 more steps follow, and k = 16 gives index 15 + 1 +
        // 0 = 16.
        const int32_t last = more ? components->Count() : 0;
        for (int32_t k = 0; k < keptCount + (more ? last - kept[kKept - 1] - 1 : 0); ++k) {
            const int32_t i = k < keptCount ? kept[k] : kept[kKept - 1] + 1 + (k - keptCount);
            Component* component = components->get_Item(i);
            if (k >= keptCount && (!HasKind(component, LayoutRebuilder::kElement) || IsDisabledBehaviour(component)))
                continue;
            auto* element = reinterpret_cast<ILayoutElement*>(component);
            if (horizontal)
                VEXIL_LAYOUT_CALL(void, element, ILayoutElement, "CalculateLayoutInputHorizontal");
            else
                VEXIL_LAYOUT_CALL(void, element, ILayoutElement, "CalculateLayoutInputVertical");
        }
    }
}

// Parents first; self-controllers before the other controllers of one rectangle.
void SetLayouts(RectTransform* rect, bool horizontal)
{
    if (rect == nullptr)  // the root is live, and so are the children GetChild gives
        return;
    CacheSlot& slot = s_ComponentCache->Slot(rect);
    ComponentList* components = SlotComponents(slot);
    TransformList* children = nullptr;
    bool any = false;
    // Stops at the first enabled controller. A rectangle without one ends the descent, and this
    // walk lays out nothing below it.
    for (int32_t i = 0; i < components->Count() && !any; ++i)
        any = HasKind(components->get_Item(i), LayoutRebuilder::kController) &&
              !IsDisabledBehaviour(components->get_Item(i));
    if (any) {
        // Taken before the controllers run: they may visit other rectangles, which moves the slot.
        children = SlotChildren(slot);
        // Pass 0 runs the self-controllers and pass 1 the others, so a rectangle that sizes itself
        // has done so before its other controllers run, whatever their order in the list. The
        // enabled test comes just before each call, so a controller switched off by an earlier one
        // is skipped.
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t i = 0; i < components->Count(); ++i) {
                Component* component = components->get_Item(i);
                const uint32_t kinds = LayoutRebuilder::KindsOf(component);
                if ((kinds & LayoutRebuilder::kController) == 0)
                    continue;
                auto* controller = reinterpret_cast<ILayoutController*>(component);
                const bool self = (kinds & LayoutRebuilder::kSelfController) != 0;
                if (self != (pass == 0) || IsDisabledBehaviour(component))
                    continue;
                if (horizontal)
                    controller->SetLayoutHorizontal();
                else
                    controller->SetLayoutVertical();
            }
        }
        const int32_t childCount = children->Count();
        for (int32_t i = 0; i < childCount; ++i)
            SetLayouts(LayoutRebuilder::AsRect(children->get_Item(i)), horizontal);
    }
}
}  // namespace

TRANSIL_DEFINE_CLASS(LayoutRebuilder, "VexilEngine.UI", "LayoutRebuilder", "Packages", Transil::Object)
{
    b.Interface<ICanvasElement>();
    b.StaticConstructor(&LayoutRebuilder::StaticInit);
    TRANSIL_METHOD(Rebuild);
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(IsDestroyed);
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(MarkLayoutForRebuild);
    TRANSIL_METHOD(MarkLayoutRootForRebuild);
    TRANSIL_METHOD(StripDisabledBehavioursFromList);
    TRANSIL_METHOD(ValidLayoutGroup);
    TRANSIL_METHOD(ValidController);
    TRANSIL_METHOD(ReapplyDrivenProperties);
}

void LayoutRebuilder::StaticInit()
{
    // Runs as the static constructor and again from MarkLayoutForRebuild; without the guard the
    // handler would be subscribed twice and mark each driven rectangle twice.
    if (s_ReapplyHandler != nullptr)
        return;
    s_ReapplyHandler = Transil::NewDelegateFromLambda<VexilEngine::ReapplyDrivenProperties>(
        [](RectTransform* driven) { LayoutRebuilder::MarkLayoutForRebuild(driven); });
    RectTransform::add_reapplyDrivenProperties(s_ReapplyHandler);
}

void LayoutRebuilder::ResetForTests()
{
    // Clears the whole subscriber list. With the handler null, the next MarkLayoutForRebuild on a
    // live rectangle subscribes anew through StaticInit.
    if (s_ReapplyHandler != nullptr)
        RectTransform::reapplyDrivenProperties = nullptr;
    s_ReapplyHandler = nullptr;
    s_RebuilderPool = nullptr;
    s_FinishedRebuilders = nullptr;
    // The table and its memory are kept, but its slots must be emptied, since they point at lists
    // that nothing holds once the statics below are null.
    if (s_ComponentCache != nullptr)
        s_ComponentCache->Clear();
    s_CachedLists = nullptr;
    s_CachedChildren = nullptr;
    s_FreeChildren = nullptr;
    s_FreeLists = nullptr;
    s_NoChildren = nullptr;
    s_CachingDepth = 0;
}

void LayoutRebuilder::Initialize(RectTransform* controller)
{
    m_ToRebuild = controller;
    // Taken once, so the stored hash stays the same if the rectangle is destroyed while this
    // rebuilder sits in the queue. A rectangle that is not live gives 0.
    m_CachedHasFromTrasnform = IsLive(controller) ? Transil::ObjectGetHashCode(controller) : 0;
}

Transform* LayoutRebuilder::get_transform() { return m_ToRebuild; }

bool LayoutRebuilder::IsDestroyed() { return !IsLive(m_ToRebuild); }

// Two rebuilders are equal when they point at the same rectangle, whatever its state, so a newly
// taken one can stand for one that is already queued.
bool LayoutRebuilder::EqualsImpl(Transil::Object* other)
{
    auto* rebuilder = Transil::As<LayoutRebuilder>(other);
    return rebuilder != nullptr && rebuilder->m_ToRebuild == m_ToRebuild;
}

Transil::String* LayoutRebuilder::ToStringImpl()
{
    return Transil::String::Concat(
        Transil::String::New("(Layout Rebuilder for) "),
        m_ToRebuild != nullptr ? Transil::ObjectToString(m_ToRebuild) : Transil::String::New(""));
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing)
{
    if (executing == CanvasUpdate::Layout && IsLive(m_ToRebuild)) {
        RebuildComponentScope scope;
        // Widths are gathered and applied over the whole tree before the vertical walks start,
        // because a height may depend on the final width, as with wrapped text. Each gathering
        // walk must come before the walk that applies its results.
        CalculateLayoutInputs(m_ToRebuild, true);
        SetLayouts(m_ToRebuild, true);
        CalculateLayoutInputs(m_ToRebuild, false);
        SetLayouts(m_ToRebuild, false);
    } else if (executing == CanvasUpdate::PostLayout) {
        // Called for its side effect of creating s_FinishedRebuilders. The rebuilder is listed
        // even when its rectangle has been destroyed, so it still returns to the pool.
        Rebuilders();
        s_FinishedRebuilders->Add(this);
    }
}

// Casts once per kind for the first object of a class and then finds the result in the table, as
// kinds depend on the class alone. The object must not be null.
uint32_t LayoutRebuilder::KindsOfClass(Transil::Object* object)
{
    KindTable& table = Kinds();
    const Transil::Class* klass = object->m_Class;
    // One of 64 entries picked by address bits. Classes 2048 bytes apart share an entry, 2048 >> 5
    // being 64, and overwrite each other, so the class is stored beside its kinds to show whose
    // they are.
    auto& recent = s_RecentKinds[(reinterpret_cast<uintptr_t>(klass) >> 5) & 63];
    uint32_t kinds = 0;
    bool found = false;
    for (const auto& entry : table.entries) {
        if (entry.first == klass) {
            kinds = entry.second;
            found = true;
            break;
        }
    }
    if (!found) {
        kinds = (Transil::As<ILayoutElement>(object) ? uint32_t(kElement) : 0u) |
                (Transil::As<ILayoutController>(object) ? uint32_t(kController) : 0u) |
                (Transil::As<ILayoutSelfController>(object) ? uint32_t(kSelfController) : 0u) |
                (Transil::As<ILayoutGroup>(object) ? uint32_t(kGroup) : 0u) |
                (Transil::As<ILayoutIgnorer>(object) ? uint32_t(kIgnorer) : 0u) |
                (Transil::As<Behaviour>(object) ? uint32_t(kBehaviour) : 0u) |
                (Transil::As<RectTransform>(object) ? uint32_t(kRectTransform) : 0u);
        table.entries.emplace_back(klass, kinds);
    }
    recent = {klass, kinds};
    return kinds;
}

// During a rebuild the list belongs to the cache and is shared, so a borrower must not change it,
// for example with StripDisabledBehavioursFromList. Hand it back with ReturnComponents, with no
// rebuild starting or ending in between, because the depth alone decides whether it goes to the
// pool.
ComponentList* LayoutRebuilder::BorrowComponents(RectTransform* rect)
{
    if (s_CachingDepth > 0) {
        return SlotComponents(s_ComponentCache->Slot(rect));
    }
    ComponentList* components = ComponentListPool::Get();
    rect->GetComponents<Component>(components);
    return components;
}

Transil::List<Transform*>* LayoutRebuilder::CachedChildrenOf(RectTransform* rect)
{
    return s_CachingDepth > 0 ? ChildrenOf(rect) : nullptr;
}

// Call only during a rebuild: the end of the outermost RebuildComponentScope is what empties the
// slot and recycles the list. CachedChildrenOf makes that test and gives null outside a rebuild.
Transil::List<Transform*>* LayoutRebuilder::ChildrenOf(RectTransform* rect)
{
    return SlotChildren(s_ComponentCache->Slot(rect));
}

void LayoutRebuilder::ReturnComponents(ComponentList* components)
{
    if (s_CachingDepth == 0)
        ComponentListPool::Release(components);
}

void LayoutRebuilder::StripDisabledBehavioursFromList(ComponentList* components)
{
    // Backwards, because a removal shifts the later items down by one, and those have been tested
    // already.
    for (int32_t i = components->Count() - 1; i >= 0; --i)
        if (IsDisabledBehaviour(components->get_Item(i)))
            components->RemoveAt(i);
}

template <class Interface>
bool LayoutRebuilder::HasEnabled(RectTransform* rect)
{
    if (!IsLive(rect))
        return false;
    ComponentList* components = ComponentListPool::Get();
    rect->GetComponents<Component>(components);
    bool found = false;
    for (int32_t i = 0; i < components->Count() && !found; ++i) {
        Component* component = components->get_Item(i);
        found = Transil::As<Interface>(component) != nullptr && !IsDisabledBehaviour(component);
    }
    ComponentListPool::Release(components);
    return found;
}

bool LayoutRebuilder::ValidLayoutGroup(RectTransform* parent) { return HasEnabled<ILayoutGroup>(parent); }

bool LayoutRebuilder::ValidController(RectTransform* layoutRoot) { return HasEnabled<ILayoutController>(layoutRoot); }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect)
{
    if (!IsLive(rect))
        return;
    StaticInit();
    RectTransform* layoutRoot = rect;
    // Climbs while the parent has an enabled layout group and stops at the first gap. With group A
    // over group B over C, marking C gives root A. If B had no group, the climb would end at C and
    // A would not be considered.
    while (true) {
        Transform* parentTransform = layoutRoot->get_parent();
        auto* parent = IsLive(parentTransform) ? Transil::As<RectTransform>(parentTransform) : nullptr;
        if (!ValidLayoutGroup(parent))
            break;
        layoutRoot = parent;
    }
    // Without a climb, the rectangle needs an enabled controller of its own, or there is nothing
    // to lay out. A root reached by climbing has already passed the group test.
    if (layoutRoot == rect && !ValidController(layoutRoot))
        return;
    MarkLayoutRootForRebuild(layoutRoot);
}

void LayoutRebuilder::MarkLayoutRootForRebuild(RectTransform* controller)
{
    if (!IsLive(controller))
        return;
    RebuilderPool* pool = Rebuilders();
    // Handing out a finished rebuilder during a layout update would give it a new rectangle and
    // hash while the registry's queue may still hold it.
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) {
        for (int32_t i = 0; i < s_FinishedRebuilders->Count(); ++i)
            pool->Release(s_FinishedRebuilders->get_Item(i));
        s_FinishedRebuilders->Clear();
    }
    LayoutRebuilder* rebuilder = pool->Get();
    rebuilder->Initialize(controller);
    CanvasUpdateRegistry* registry = CanvasUpdateRegistry::get_instance();
    // The new rebuilder serves as the search key. Marking the same root twice before an update
    // leaves one entry, and the second rebuilder goes straight back to the pool.
    if (registry->m_LayoutRebuildQueue->Contains(rebuilder)) {
        pool->Release(rebuilder);
        return;
    }
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(reinterpret_cast<ICanvasElement*>(rebuilder));
}

float LayoutUtility::GetPreferredWidth(RectTransform* rect)
{
    const float minimum = GetLayoutProperty(rect, Property::MinWidth, 0.0f);
    const float preferred = GetLayoutProperty(rect, Property::PreferredWidth, 0.0f);
    // A minimum of 80 with a preferred width of 50 gives 80.
    return preferred > minimum ? preferred : minimum;
}

float LayoutUtility::GetPreferredHeight(RectTransform* rect)
{
    const float minimum = GetLayoutProperty(rect, Property::MinHeight, 0.0f);
    const float preferred = GetLayoutProperty(rect, Property::PreferredHeight, 0.0f);
    return preferred > minimum ? preferred : minimum;
}

// Gathers the three sizes in one pass over the components. Axis 0 is horizontal, any other value
// vertical. Each size is chosen separately: if an element of priority 0 gives minimum 10 and
// preferred 100, and one of priority 1 gives minimum 20 and preferred -1, the results are 20 and
// 100.
void LayoutUtility::GetSizes(RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible)
{
    min = preferred = flexible = 0.0f;
    // During a rebuild only null is turned away and the liveness test is skipped, so the caller
    // must then pass a live rectangle.
    if (rect == nullptr || (s_CachingDepth == 0 && !IsLive(rect)))
        return;
    float best[3] = {0.0f, 0.0f, 0.0f};
    int32_t bestPriority[3];
    for (int32_t& p : bestPriority)
        p = std::numeric_limits<int32_t>::min();
    ComponentList* components = LayoutRebuilder::BorrowComponents(rect);
    for (int32_t i = 0; i < components->Count(); ++i) {
        Component* component = components->get_Item(i);
        if (!HasKind(component, LayoutRebuilder::kElement) || IsDisabledBehaviour(component))
            continue;
        auto* element = reinterpret_cast<ILayoutElement*>(component);
        const int32_t priority = VEXIL_LAYOUT_CALL(int32_t, element, ILayoutElement, "get_layoutPriority");
        for (int32_t k = 0; k < 3; ++k) {
            if (priority < bestPriority[k])
                continue;
            float value;
            if (axis == 0)
                value = k == 0   ? VEXIL_LAYOUT_CALL(float, element, ILayoutElement, "get_minWidth")
                        : k == 1 ? VEXIL_LAYOUT_CALL(float, element, ILayoutElement, "get_preferredWidth")
                                 : VEXIL_LAYOUT_CALL(float, element, ILayoutElement, "get_flexibleWidth");
            else
                value = k == 0   ? VEXIL_LAYOUT_CALL(float, element, ILayoutElement, "get_minHeight")
                        : k == 1 ? VEXIL_LAYOUT_CALL(float, element, ILayoutElement, "get_preferredHeight")
                                 : VEXIL_LAYOUT_CALL(float, element, ILayoutElement, "get_flexibleHeight");
            if (!(value >= 0.0f))
                continue;
            if (priority > bestPriority[k]) {
                best[k] = value;
                bestPriority[k] = priority;
            } else if (value > best[k]) {
                best[k] = value;
            }
        }
    }
    LayoutRebuilder::ReturnComponents(components);
    min = best[0];
    preferred = best[1] > best[0] ? best[1] : best[0];
    flexible = best[2];
}

float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                       ILayoutElement** source)
{
    if (source != nullptr)
        *source = nullptr;
    // A rectangle that is not live gives 0 whatever defaultValue is. The default is returned when
    // no enabled element sets the property, and the source then stays null.
    if (!IsLive(rect))
        return 0.0f;
    float best = defaultValue;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    ComponentList* components = LayoutRebuilder::BorrowComponents(rect);
    for (int32_t i = 0; i < components->Count(); ++i) {
        Component* component = components->get_Item(i);
        if (!HasKind(component, LayoutRebuilder::kElement) || IsDisabledBehaviour(component))
            continue;
        auto* element = reinterpret_cast<ILayoutElement*>(component);
        const int32_t priority = element->get_layoutPriority();
        if (priority < bestPriority)
            continue;
        float value = 0.0f;
        switch (property) {
        case Property::MinWidth:
            value = element->get_minWidth();
            break;
        case Property::PreferredWidth:
            value = element->get_preferredWidth();
            break;
        case Property::FlexibleWidth:
            value = element->get_flexibleWidth();
            break;
        case Property::MinHeight:
            value = element->get_minHeight();
            break;
        case Property::PreferredHeight:
            value = element->get_preferredHeight();
            break;
        case Property::FlexibleHeight:
            value = element->get_flexibleHeight();
            break;
        }
        // Negative: not set. Not a number compares false and is skipped likewise.
        if (!(value >= 0.0f))
            continue;
        // A higher priority wins even with a smaller value: 50 at priority 1 is replaced by 5 at
        // priority 2. Among equal priorities the larger value wins, and equal values keep the
        // earlier element as the source.
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
            if (source != nullptr)
                *source = element;
        } else if (value > best) {
            best = value;
            if (source != nullptr)
                *source = element;
        }
    }
    LayoutRebuilder::ReturnComponents(components);
    return best;
}

TRANSIL_DEFINE_CLASS(LayoutUtility, "VexilEngine.UI", "LayoutUtility", "Packages", Transil::Object)
{
    TRANSIL_METHOD(GetMinSize);
    TRANSIL_METHOD(GetPreferredSize);
    TRANSIL_METHOD(GetFlexibleSize);
    TRANSIL_METHOD(GetMinWidth);
    TRANSIL_METHOD(GetPreferredWidth);
    TRANSIL_METHOD(GetFlexibleWidth);
    TRANSIL_METHOD(GetMinHeight);
    TRANSIL_METHOD(GetPreferredHeight);
    TRANSIL_METHOD(GetFlexibleHeight);
}

}  // namespace VexilEngine::UI

// Covers the pool type that Rebuilders() creates.
VEXIL_UI_DEFINE_POOL_RECORD(VexilEngine::UI::LayoutRebuilder, "ObjectPool`1[LayoutRebuilder]")
