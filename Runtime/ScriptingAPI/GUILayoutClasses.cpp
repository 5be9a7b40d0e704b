/*
 * Implements immediate-mode GUI layout. In a Layout event, script calls build a tree of entries
 * and groups under GUILayoutUtility::current; Layout() then measures and places the widths, and
 * after them the heights, because the height of wrapped text depends on its width. In later events
 * the same calls, in the same order, walk the kept tree with the groups' cursors and get the
 * stored rectangles back. Trees are kept by id, one map for windows and one for the rest. Two axis
 * types let one set of templates serve both directions.
 */
#include "Runtime/ScriptingAPI/GUILayoutClasses.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/Internal/GUIEventTypeNames.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Reflection.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace VexilEngine {

using Transil::String;

namespace {

// The low bound is tested first, and a NaN fails both tests and comes back unchanged.
float LayoutClamp(float value, float low, float high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
// The factor is held between 0 and 1, so a child's size stays between its least and most: from 20
// to 100 at 0.25 gives 40, and at 1.5 gives 100.
float LayoutLerp(float a, float b, float t) { return a + (b - a) * LayoutClamp(t, 0.0f, 1.0f); }
// std::round (halves away from zero, the sign of a zero kept), in line and without branches on the value.
inline __attribute__((always_inline)) float LayoutRound(float value)
{
    // Written as a negated "less than" so that a NaN, for which the comparison is false, also
    // leaves here. It also keeps values too large for int32_t away from the conversion below,
    // where they would be undefined.
    if (!(std::fabs(value) < 8388608.0f))  // already whole, or not a number
        return value;
    // The conversion cuts towards zero: 2.5 gives 2 with a part of 0.5 and a step of 1, so 3; -2.5
    // gives -2 with a part of -0.5 and a step of -1, so -3.
    const float whole = float(int32_t(value));
    const float part = value - whole;  // exact
    const float step = float(part >= 0.5f) - float(part <= -0.5f);
    return std::copysign(whole + step, value);  // a rounded value keeps its sign; a zero takes the value's
}

// What an entry is, from its class: the plain classes by identity (by far the most common, so no walk up the
// class chain), their subclasses by that walk.
enum class LayoutKind : uint8_t { Entry, Group, Scroll, Sizer };
// The class records that KindOf compares against, fetched once so that a lookup costs a few
// pointer comparisons.
struct LayoutClasses {
    Transil::Class* entry;
    Transil::Class* group;
    Transil::Class* scroll;
    Transil::Class* sizer;
};
// Made at the first layout (the classes are registered by then); layout runs on the main thread only.
const LayoutClasses* g_LayoutClasses = nullptr;
// The local static is filled on the first call and its address published in g_LayoutClasses, so
// later lookups skip this function. Kept out of line because KindOf needs it just the first time.
__attribute__((noinline)) const LayoutClasses* MakeLayoutClasses()
{
    static const LayoutClasses classes{Transil::ClassOf<GUILayoutEntry>(), Transil::ClassOf<GUILayoutGroup>(),
                                       Transil::ClassOf<GUIScrollGroup>(), Transil::ClassOf<GUIWordWrapSizer>()};
    g_LayoutClasses = &classes;
    return g_LayoutClasses;
}
__attribute__((noinline)) LayoutKind KindOfSubclass(Transil::Class* klass, const LayoutClasses& classes)
{
    // Scroll and sizer are tested before the plain group. A scroll group is a subclass of a group,
    // so testing for a group first would hide it and its bars would not be measured.
    if (klass == classes.scroll || klass->IsSubclassOf(classes.scroll))
        return LayoutKind::Scroll;
    if (klass == classes.sizer || klass->IsSubclassOf(classes.sizer))
        return LayoutKind::Sizer;
    // What is neither a scroll group, a sizer nor a group is treated as a plain entry.
    return klass->IsSubclassOf(classes.group) ? LayoutKind::Group : LayoutKind::Entry;
}
// The entry must not be null, as its class is read at once; IsLayoutGroup does the null test for
// callers that need one.
inline LayoutKind KindOf(const GUILayoutEntry* entry)
{
    const LayoutClasses* classes = g_LayoutClasses;
    if (__builtin_expect(classes == nullptr, 0))
        classes = MakeLayoutClasses();
    Transil::Class* const klass = entry->m_Class;
    if (klass == classes->entry)
        return LayoutKind::Entry;
    if (klass == classes->group)
        return LayoutKind::Group;
    return KindOfSubclass(klass, *classes);
}
// A scroll group is a group too.
inline bool IsLayoutGroup(GUILayoutEntry* entry)
{
    if (entry == nullptr)
        return false;
    const LayoutKind kind = KindOf(entry);
    return kind == LayoutKind::Group || kind == LayoutKind::Scroll;
}

// The sweeps read margins and paddings straight from the native records: a group's own margin, an entry's
// style's margin.
const ::RectOffset& NativeOffset(RectOffset* offset)
{
    // A missing offset object and one without a native record both raise, before the pointer is
    // read.
    if (offset == nullptr || offset->m_Ptr == nullptr)
        Transil::ThrowNullReference();
    return *static_cast<const ::RectOffset*>(offset->m_Ptr);
}
const ::RectOffset& MarginOf(GUILayoutEntry* entry);
// A group's margin: zero until a side is set to something else (most groups' margins stay zero, and each
// offset holds a native record), so that laying out a frame's groups allocates none.
const ::RectOffset& GroupMargin(const GUILayoutGroup* group)
{
    // One shared zero record stands in for the groups without an offset of their own, so callers
    // get a reference that stays valid.
    static const ::RectOffset kNoMargin{};
    return group->m_Margin != nullptr ? NativeOffset(group->m_Margin) : kNoMargin;
}
void SetGroupMargin(GUILayoutGroup* group, int32_t left, int32_t right, int32_t top, int32_t bottom, bool horizontal,
                    bool vertical)
{
    // With no record yet and just zeros to write, null already reads as zero in GroupMargin, so
    // none is made. Once a record exists, zeros are written too, since they must replace the older
    // values.
    if (group->m_Margin == nullptr) {
        if ((!horizontal || (left == 0 && right == 0)) && (!vertical || (top == 0 && bottom == 0)))
            return;
        group->m_Margin = Transil::New<RectOffset>();
    }
    // The flags choose the sides to write, so the width sweep leaves top and bottom alone and the
    // height sweep leaves left and right.
    if (horizontal) {
        group->m_Margin->set_left(left);
        group->m_Margin->set_right(right);
    }
    if (vertical) {
        group->m_Margin->set_top(top);
        group->m_Margin->set_bottom(bottom);
    }
}
// A style's native record, read in place (Native() raises for a style without one).
const ::GUIStyle& NativeOf(GUIStyle* style)
{
    if (__builtin_expect(style->m_Ptr == nullptr, 0))
        return style->Native();
    return *static_cast<const ::GUIStyle*>(style->m_Ptr);
}
const ::RectOffset& PaddingOf(GUIStyle* style) { return NativeOf(style).m_Padding; }
bool IsSpaceEntry(GUILayoutEntry* entry)
{
    // A space is known by sharing the one space style, not by its size. The null test matters
    // while s_SpaceStyle has not been made yet: without it an entry with no style would match.
    return entry->m_Style != nullptr && entry->m_Style == GUILayoutUtility::s_SpaceStyle;
}
// Compared by identity, so a style that merely looks like the empty one still counts as a style.
bool IsStyleNone(GUIStyle* style) { return style == GUIStyle::get_none(); }

}  // namespace

// Supplies the event's name for the layout error messages.
const char* EventTypeName(EventType type)
{
    switch (type) {
    case EventType::MouseDown:
        return "MouseDown";
    case EventType::MouseUp:
        return "MouseUp";
    case EventType::MouseMove:
        return "MouseMove";
    case EventType::MouseDrag:
        return "MouseDrag";
    case EventType::KeyDown:
        return "KeyDown";
    case EventType::KeyUp:
        return "KeyUp";
    case EventType::ScrollWheel:
        return "ScrollWheel";
    case EventType::Repaint:
        return "Repaint";
    case EventType::Layout:
        return "Layout";
    case EventType::DragUpdated:
        return "DragUpdated";
    case EventType::DragPerform:
        return "DragPerform";
    case EventType::DragExited:
        return "DragExited";
    case EventType::Ignore:
        return "Ignore";
    case EventType::Used:
        return "Used";
    case EventType::ValidateCommand:
        return "ValidateCommand";
    case EventType::ExecuteCommand:
        return "ExecuteCommand";
    case EventType::ContextClick:
        return "ContextClick";
    }
    // Reached for a value outside the cases above; the message then simply has no name in it.
    return "";
}

namespace {

// This type decides whether a call builds the tree or reads it. Having no current event raises a
// null reference.
EventType CurrentEventType()
{
    Event* current = Event::get_current();
    if (current == nullptr)
        Transil::ThrowNullReference();
    return current->get_type();
}
// GetNext names this type in its error message; the layout decisions use CurrentEventType.
EventType CurrentRawEventType()
{
    Event* current = Event::get_current();
    if (current == nullptr)
        Transil::ThrowNullReference();
    return current->get_rawType();
}

// A stable hash of a control kind's name, for its control hint.
int32_t ControlHint(const char* name)
{
    // The arithmetic is unsigned, so the product may wrap without being undefined. The same name
    // gives the same hint in each run, and the final cast may make it negative.
    uint32_t hash = 2166136261u;
    for (const char* c = name; *c != '\0'; ++c)
        hash = (hash ^ uint8_t(*c)) * 16777619u;
    return int32_t(hash);
}

// Despite the name this is the innermost open group, not the root: EnterLayoutGroup points
// topLevel at the group it opens and EndLayoutGroup back at the one around it.
GUILayoutGroup* TopLevel() { return GUILayoutUtility::current->topLevel; }

Transil::TypeObject* GroupType()
{
    return static_cast<Transil::TypeObject*>(Transil::ClassOf<GUILayoutGroup>()->TypeObject());
}

const ::RectOffset& MarginOf(GUILayoutEntry* entry)
{
    // A group has a margin of its own, which its measuring may have just set; a plain entry or
    // sizer uses the margin of its style and raises without one.
    if (IsLayoutGroup(entry))
        return GroupMargin(static_cast<GUILayoutGroup*>(entry));
    if (entry->m_Style == nullptr)
        Transil::ThrowNullReference();
    return NativeOf(entry->m_Style).m_Margin;
}

// The engine's offsets by a name of their own: clang reads `int32_t ::RectOffset::*` as a member of int32_t.
using NativeRectOffset = ::RectOffset;

// The two axes a group lays out along, so that one sweep serves the width and the height. A group stacks its
// children along its direction (a vertical group along the height) and stretches each across the other.
struct LayoutWidthAxis {
    // These are pointers to members, so entry->*Axis::kMin is minWidth here and minHeight in
    // LayoutHeightAxis. The templates below use the names alone, so both types have to offer the
    // same set.
    static constexpr float GUILayoutEntry::*kMin = &GUILayoutEntry::minWidth;
    static constexpr float GUILayoutEntry::*kMax = &GUILayoutEntry::maxWidth;
    static constexpr int32_t GUILayoutEntry::*kStretch = &GUILayoutEntry::stretchWidth;
    static constexpr float GUILayoutGroup::*kChildMin = &GUILayoutGroup::childMinWidth;
    static constexpr float GUILayoutGroup::*kChildMax = &GUILayoutGroup::childMaxWidth;
    static constexpr int32_t GUILayoutGroup::*kStretchableCount = &GUILayoutGroup::stretchableCountX;
    static constexpr bool GUILayoutGroup::*kUserSpecified = &GUILayoutGroup::userSpecifiedWidth;
    static constexpr int32_t NativeRectOffset::*kLead = &::RectOffset::left;
    static constexpr int32_t NativeRectOffset::*kTrail = &::RectOffset::right;
    static constexpr float Rect::*kPosition = &Rect::m_XMin;
    static constexpr float Rect::*kSize = &Rect::m_Width;
    // Across a vertical group, the children's widths are measured with their margins.
    static constexpr bool kCrossCountsMargins = true;
    static constexpr bool GUIScrollGroup::*kAllowScroll = &GUIScrollGroup::allowHorizontalScroll;
    static constexpr float GUIScrollGroup::*kCalcMin = &GUIScrollGroup::calcMinWidth;
    static constexpr float GUIScrollGroup::*kCalcMax = &GUIScrollGroup::calcMaxWidth;
    // A scroll view's content needs no room in its width for the bar along its bottom.
    static constexpr bool kRoomForOtherBar = false;
    // A horizontal group puts its children one after another in the width, and a vertical one
    // stretches them across it.
    static bool Stacks(const GUILayoutGroup* group) { return !group->isVertical; }
    static constexpr void (GUIScrollGroup::*kScrollCalc)() = &GUIScrollGroup::ScrollCalcWidth;
    static constexpr void (GUILayoutGroup::*kGroupCalc)() = &GUILayoutGroup::GroupCalcWidth;
    static constexpr void (GUIWordWrapSizer::*kSizerCalc)() = &GUIWordWrapSizer::SizerCalcWidth;
    static constexpr void (GUIScrollGroup::*kScrollSet)(float, float) = &GUIScrollGroup::ScrollSetHorizontal;
    static constexpr void (GUILayoutGroup::*kGroupSet)(float, float) = &GUILayoutGroup::GroupSetHorizontal;
    // Goes through the entry's own CalcWidth, which picks the sweep by class, so nested groups and
    // sizers measure themselves.
    static void Calc(GUILayoutEntry* entry) { entry->CalcWidth(); }
    static void Set(GUILayoutEntry* entry, float position, float size) { entry->SetHorizontal(position, size); }
    static float Fixed(GUIStyle* style) { return style->get_fixedWidth(); }
    static bool StyleStretches(GUIStyle* style) { return style->get_stretchWidth(); }
    static void SetMargin(GUILayoutGroup* group, int32_t lead, int32_t trail)
    {
        // Writes left and right alone; top and bottom are settled later, by the height sweep.
        SetGroupMargin(group, lead, trail, 0, 0, true, false);
    }
};
struct LayoutHeightAxis {
    static constexpr float GUILayoutEntry::*kMin = &GUILayoutEntry::minHeight;
    static constexpr float GUILayoutEntry::*kMax = &GUILayoutEntry::maxHeight;
    static constexpr int32_t GUILayoutEntry::*kStretch = &GUILayoutEntry::stretchHeight;
    static constexpr float GUILayoutGroup::*kChildMin = &GUILayoutGroup::childMinHeight;
    static constexpr float GUILayoutGroup::*kChildMax = &GUILayoutGroup::childMaxHeight;
    static constexpr int32_t GUILayoutGroup::*kStretchableCount = &GUILayoutGroup::stretchableCountY;
    static constexpr bool GUILayoutGroup::*kUserSpecified = &GUILayoutGroup::userSpecifiedHeight;
    static constexpr int32_t NativeRectOffset::*kLead = &::RectOffset::top;
    static constexpr int32_t NativeRectOffset::*kTrail = &::RectOffset::bottom;
    static constexpr float Rect::*kPosition = &Rect::m_YMin;
    static constexpr float Rect::*kSize = &Rect::m_Height;
    // Across a horizontal group, the children's heights are measured without their margins.
    static constexpr bool kCrossCountsMargins = false;
    static constexpr bool GUIScrollGroup::*kAllowScroll = &GUIScrollGroup::allowVerticalScroll;
    static constexpr float GUIScrollGroup::*kCalcMin = &GUIScrollGroup::calcMinHeight;
    static constexpr float GUIScrollGroup::*kCalcMax = &GUIScrollGroup::calcMaxHeight;
    // Its height makes room for a horizontal bar it already needs.
    static constexpr bool kRoomForOtherBar = true;
    static bool Stacks(const GUILayoutGroup* group) { return group->isVertical; }
    static constexpr void (GUIScrollGroup::*kScrollCalc)() = &GUIScrollGroup::ScrollCalcHeight;
    static constexpr void (GUILayoutGroup::*kGroupCalc)() = &GUILayoutGroup::GroupCalcHeight;
    static constexpr void (GUIWordWrapSizer::*kSizerCalc)() = &GUIWordWrapSizer::SizerCalcHeight;
    static constexpr void (GUIScrollGroup::*kScrollSet)(float, float) = &GUIScrollGroup::ScrollSetVertical;
    static constexpr void (GUILayoutGroup::*kGroupSet)(float, float) = &GUILayoutGroup::GroupSetVertical;
    static void Calc(GUILayoutEntry* entry) { entry->CalcHeight(); }
    static void Set(GUILayoutEntry* entry, float position, float size) { entry->SetVertical(position, size); }
    static float Fixed(GUIStyle* style) { return style->get_fixedHeight(); }
    static bool StyleStretches(GUIStyle* style) { return style->get_stretchHeight(); }
    static void SetMargin(GUILayoutGroup* group, int32_t lead, int32_t trail)
    {
        // The counterpart for top and bottom; it must not touch the sides that the width sweep has
        // already set.
        SetGroupMargin(group, 0, 0, lead, trail, false, true);
    }
};

// The size options along an axis: a fixed size stops stretching, a least size raises the most, a most size
// lowers the least and stops stretching.
template <typename Axis>
void ApplyFixedOption(GUILayoutEntry* entry, float value)
{
    entry->*Axis::kMin = entry->*Axis::kMax = value;
    entry->*Axis::kStretch = 0;
}
template <typename Axis>
void ApplyMinOption(GUILayoutEntry* entry, float value)
{
    entry->*Axis::kMin = value;
    // A most size of 0 means not set, and it is raised here as well: a least of 50 on a group with
    // no most size gives 50 for both. CalcGroupAxis then takes the most size as given and the
    // group does not stretch.
    if (entry->*Axis::kMax < entry->*Axis::kMin)
        entry->*Axis::kMax = entry->*Axis::kMin;
}
template <typename Axis>
void ApplyMaxOption(GUILayoutEntry* entry, float value)
{
    entry->*Axis::kMax = value;
    // The later limit wins: a most of 40 on an entry with a least of 60 makes both 40.
    if (entry->*Axis::kMin > entry->*Axis::kMax)
        entry->*Axis::kMin = entry->*Axis::kMax;
    entry->*Axis::kStretch = 0;
}
// A most size set (not zero) below the least is raised to it.
template <typename Axis>
void KeepMaxAboveMin(GUILayoutEntry* entry)
{
    // Zero stands for "not set" and has to stay zero, because CalcGroupAxis takes that as leave to
    // use the children's sizes.
    if (entry->*Axis::kMax != 0.0f && entry->*Axis::kMax < entry->*Axis::kMin)
        entry->*Axis::kMax = entry->*Axis::kMin;
}

// An entry measured along the axis by its class's own sweep (a plain entry keeps its sizes).
template <typename Axis>
inline __attribute__((always_inline)) void CalcEntryAxis(GUILayoutEntry* entry)
{
    // A scroll group goes to its own sweep, which calls the group's sweep inside. Sending it to
    // the group case would lose the noted content sizes and the room for the bar.
    switch (KindOf(entry)) {
    case LayoutKind::Scroll:
        (static_cast<GUIScrollGroup*>(entry)->*Axis::kScrollCalc)();
        break;
    case LayoutKind::Group:
        (static_cast<GUILayoutGroup*>(entry)->*Axis::kGroupCalc)();
        break;
    case LayoutKind::Sizer:
        (static_cast<GUIWordWrapSizer*>(entry)->*Axis::kSizerCalc)();
        break;
    case LayoutKind::Entry:
        break;
    }
}
// An entry placed along the axis: a group places its children too.
template <typename Axis>
inline __attribute__((always_inline)) void SetEntryAxis(GUILayoutEntry* entry, float position, float size)
{
    switch (KindOf(entry)) {
    case LayoutKind::Scroll:
        (static_cast<GUIScrollGroup*>(entry)->*Axis::kScrollSet)(position, size);
        return;
    case LayoutKind::Group:
        (static_cast<GUILayoutGroup*>(entry)->*Axis::kGroupSet)(position, size);
        return;
    // Neither kind has children, so storing the position and size is the whole job. The groups
    // above write their own rectangle before they place what they hold.
    case LayoutKind::Entry:
    case LayoutKind::Sizer:
        break;
    }
    entry->rect.*Axis::kPosition = position;
    entry->rect.*Axis::kSize = size;
}

}  // namespace

// ---- GUI ----

float GUI::scrollStepSize;
int32_t GUI::scrollControlID;
int32_t GUI::hotTextField;
Rect GUI::s_ToolTipRect;
int32_t GUI::boxHash;
int32_t GUI::repeatButtonHash;
int32_t GUI::toggleHash;
int32_t GUI::buttonGridHash;
int32_t GUI::sliderHash;
int32_t GUI::beginGroupHash;
int32_t GUI::scrollviewHash;
VexilEngineInternal::GenericStack* GUI::s_ScrollViewStates;
Transil::DateTime GUI::nextScrollStepTime;
int32_t GUI::scrollTroughSide;
GUIStyle* GUI::s_LabelStyle;
// Null until set_skin has run; LabelStyle has a fallback for that time.
GUISkin* GUI::s_Skin;

TRANSIL_DEFINE_CLASS(WindowFunction, "VexilEngine", "GUI/WindowFunction", "VexilEngine", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(ScrollViewState, "VexilEngine", "GUI/ScrollViewState", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(position);
    TRANSIL_FIELD(visibleRect);
    TRANSIL_FIELD(viewRect);
    TRANSIL_FIELD(scrollPosition);
    TRANSIL_FIELD(apply);
    TRANSIL_FIELD(hasScrollTo);
    TRANSIL_CONSTRUCTOR(Ctor);
}

TRANSIL_DEFINE_CLASS(GUI, "VexilEngine", "GUI", "VexilEngine", Transil::Object)
{
    constexpr uint32_t kPrivateStatic = Transil::kFieldPrivate | Transil::kFieldStatic;
    TRANSIL_STATIC_FIELD(scrollStepSize).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(scrollControlID).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(hotTextField).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_ToolTipRect).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(boxHash).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(repeatButtonHash).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(toggleHash).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(buttonGridHash).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(sliderHash).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(beginGroupHash).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(scrollviewHash).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_ScrollViewStates).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(nextScrollStepTime).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(scrollTroughSide).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_LabelStyle).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_Skin).Flags(kPrivateStatic);
    b.StaticConstructor(&GUI::StaticInit);
    TRANSIL_METHOD(set_changed);
    TRANSIL_METHOD(get_skin);
    TRANSIL_METHOD(set_skin);
    TRANSIL_METHOD(Label);
    TRANSIL_METHOD(Box);
    TRANSIL_METHOD(BeginGroup);
    TRANSIL_METHOD(EndGroup);
    TRANSIL_METHOD(CallWindowDelegate);
}

void GUI::StaticInit()
{
    // These values are in place once the class's static constructor has run, which is why Box and
    // BeginGroup ask for that before they read their hashes.
    scrollStepSize = 10.0f;
    scrollControlID = 0;
    hotTextField = -1;
    s_ToolTipRect = Rect{};
    boxHash = ControlHint("Box");
    repeatButtonHash = ControlHint("repeatButton");
    toggleHash = ControlHint("Toggle");
    buttonGridHash = ControlHint("ButtonGrid");
    sliderHash = ControlHint("Slider");
    beginGroupHash = ControlHint("BeginGroup");
    scrollviewHash = ControlHint("scrollView");
    s_ScrollViewStates = Transil::New<VexilEngineInternal::GenericStack>();
    nextScrollStepTime = Transil::DateTime::get_Now();
    scrollTroughSide = 0;
}
void GUI::set_changed(bool value) { VEXIL_INTERNAL_CALL(GUI_set_changed)(value ? 1 : 0); }
GUISkin* GUI::get_skin()
{
    GUIUtility::CheckOnGUI();
    return s_Skin;
}
void GUI::set_skin(GUISkin* value)
{
    GUIUtility::CheckOnGUI();
    // A skin that does not count as live is replaced by the default one. The null test below
    // covers the case that there is no default either.
    if (!VexilEngine::Object::op_Implicit(value))
        value = GUIUtility::GetDefaultSkin();
    s_Skin = value;
    if (value != nullptr)
        value->MakeCurrent();
}
GUIStyle* GUI::LabelStyle()
{
    // The skin's label style comes first. Without a skin, one style with just its name set is made
    // and kept, so repeated calls give the same object.
    if (s_Skin != nullptr)
        return s_Skin->get_label();
    if (s_LabelStyle == nullptr) {
        s_LabelStyle = Transil::New<GUIStyle>();
        s_LabelStyle->set_name(String::New("label"));
    }
    return s_LabelStyle;
}
void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    if (style == nullptr)
        Transil::ThrowNullReference();
    VEXIL_INTERNAL_CALL(GUI_INTERNAL_CALL_DoLabel)(&position, content, &style->Native());
}
void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    Transil::ClassOf<GUI>()->EnsureStaticInitialized();
    // The id is requested for each event type, ahead of the Repaint test, so that the passes make
    // the same sequence of requests.
    const int32_t id = GUIUtility::GetControlID(boxHash, FocusType::Passive);
    if (CurrentEventType() == EventType::Repaint) {
        // The null test sits inside the Repaint branch, so a missing style raises when the box is
        // drawn and not in the other events.
        if (style == nullptr)
            Transil::ThrowNullReference();
        style->Draw(position, content, id, false);
    }
}
void GUI::BeginGroup(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    Transil::ClassOf<GUI>()->EnsureStaticInitialized();
    const int32_t id = GUIUtility::GetControlID(beginGroupHash, FocusType::Passive);
    // A group with neither content nor style is just a clip area: it is not drawn and leaves the
    // mouse to what lies beneath it.
    if (content != GUIContent::none || style != GUIStyle::get_none()) {
        if (CurrentEventType() == EventType::Repaint) {
            if (style == nullptr)
                Transil::ThrowNullReference();
            style->Draw(position, content, id, false);
        } else {
            const Vector2 mouse = Event::get_current()->get_mousePosition();
            // The left and top edges belong to the group, the right and bottom ones do not: a
            // group at 0 with width 10 takes x from 0 up to, but not including, 10. Two groups
            // side by side thus never both claim the same pixel.
            if (mouse.x >= position.m_XMin && mouse.x < position.m_XMin + position.m_Width &&
                mouse.y >= position.m_YMin && mouse.y < position.m_YMin + position.m_Height)
                GUIUtility::set_mouseUsed(true);
        }
    }
    // Pushed in each event type, drawn or not, because EndGroup pops without a test. The two calls
    // have to be paired.
    GUIClip::Push(position, Vector2{0, 0}, Vector2{0, 0}, false);
}
void GUI::EndGroup() { GUIClip::Pop(); }
void GUI::CallWindowDelegate(WindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect, float width,
                             float height, GUIStyle* style)
{
    // Points the layout state at the window's own tree first, so that the controls of the window
    // function do not land in the tree selected before.
    GUILayoutUtility::SelectIDList(id, true);
    GUISkin* previous = get_skin();
    if (CurrentEventType() == EventType::Layout) {
        GUILayoutOptions* options = nullptr;
        // A forced rectangle becomes a fixed width and a fixed height on the window's group;
        // otherwise the group gets an empty option array and follows its style and content.
        if (forceRect != 0) {
            options = GUILayoutOptions::New(2);
            options->Set(0, GUILayout::Width(width));
            options->Set(1, GUILayout::Height(height));
        } else {
            options = GUILayoutOptions::New(0);
        }
        GUILayoutUtility::BeginWindow(id, style, options);
    }
    // The window's skin holds for the function's controls, and the skin noted above is put back at
    // the end.
    set_skin(skin);
    if (function == nullptr)
        Transil::ThrowNullReference();
    function->Invoke(id);
    // The sweep has to wait until the function has added its controls. The type is read again
    // here, so an event that is no longer a Layout one by now is not swept.
    if (CurrentEventType() == EventType::Layout)
        GUILayoutUtility::Layout();
    set_skin(previous);
}

// ---- Options and entries ----

TRANSIL_DEFINE_CLASS(GUILayoutOption, "VexilEngine", "GUILayoutOption", "VexilEngine", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

Rect GUILayoutEntry::kDummyRect;
int32_t GUILayoutEntry::indent;

TRANSIL_DEFINE_CLASS(GUILayoutEntry, "VexilEngine", "GUILayoutEntry", "VexilEngine", Transil::Object)
{
    TRANSIL_STATIC_FIELD(kDummyRect).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    TRANSIL_STATIC_FIELD(indent).Flags(Transil::kFieldStatic);
    b.StaticConstructor(&GUILayoutEntry::StaticInit);
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GUILayoutEntry::*)(float, float, float, float, GUIStyle*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GUILayoutEntry::*)(float, float, float, float, GUIStyle*, GUILayoutOptions*));
    TRANSIL_METHOD(get_style);
    TRANSIL_METHOD(set_style);
    TRANSIL_METHOD(get_margin);
    TRANSIL_METHOD(CalcWidth);
    TRANSIL_METHOD(CalcHeight);
    TRANSIL_METHOD(SetHorizontal);
    TRANSIL_METHOD(SetVertical);
    TRANSIL_METHOD(ApplyStyleSettings);
    TRANSIL_METHOD(ApplyOptions);
}

void GUILayoutEntry::StaticInit()
{
    kDummyRect = Rect{0, 0, 1, 1};
    indent = 0;
}
void GUILayoutEntry::Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style)
{
    minWidth = minW;
    maxWidth = maxW;
    minHeight = minH;
    maxHeight = maxH;
    // A missing style becomes the empty style here, so m_Style is set when measuring reads it. The
    // other constructor passes its style on as it is, and a null one raises in
    // EntryApplyStyleSettings.
    set_style(style != nullptr ? style : GUIStyle::get_none());
}
void GUILayoutEntry::Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style, GUILayoutOptions* options)
{
    minWidth = minW;
    maxWidth = maxW;
    minHeight = minH;
    maxHeight = maxH;
    m_Style = style;
    ApplyStyleSettings(style);
    // Options come after the style because they override it: the style may turn stretching on, and
    // a fixed width then turns it off.
    ApplyOptions(options);
}
void GUILayoutEntry::set_style(GUIStyle* value)
{
    m_Style = value;
    ApplyStyleSettings(value);
}
RectOffset* GUILayoutEntry::get_margin()
{
    if (IsLayoutGroup(this)) {
        auto* group = static_cast<GUILayoutGroup*>(this);
        // The caller may write to the margin, so a group that was sharing the zero record gets one
        // of its own here.
        if (group->m_Margin == nullptr)
            group->m_Margin = Transil::New<RectOffset>();
        return group->m_Margin;
    }
    if (m_Style == nullptr)
        Transil::ThrowNullReference();
    return m_Style->get_margin();
}
// The four calls below choose the sweep by the entry's class. Along an axis, measure first and
// place second, since placing a group uses the sizes noted while measuring its children.
void GUILayoutEntry::CalcWidth() { CalcEntryAxis<LayoutWidthAxis>(this); }
void GUILayoutEntry::CalcHeight() { CalcEntryAxis<LayoutHeightAxis>(this); }
void GUILayoutEntry::SetHorizontal(float x, float width) { SetEntryAxis<LayoutWidthAxis>(this, x, width); }
void GUILayoutEntry::SetVertical(float y, float height) { SetEntryAxis<LayoutHeightAxis>(this, y, height); }
void GUILayoutEntry::ApplyStyleSettings(GUIStyle* style)
{
    // A group also takes over the style's margin, which a plain entry reads from the style when it
    // is needed.
    if (IsLayoutGroup(this))
        static_cast<GUILayoutGroup*>(this)->GroupApplyStyleSettings(style);
    else
        EntryApplyStyleSettings(style);
}
void GUILayoutEntry::ApplyOptions(GUILayoutOptions* options)
{
    if (IsLayoutGroup(this))
        static_cast<GUILayoutGroup*>(this)->GroupApplyOptions(options);
    else
        EntryApplyOptions(options);
}
void GUILayoutEntry::EntryApplyStyleSettings(GUIStyle* style)
{
    if (style == nullptr)
        Transil::ThrowNullReference();
    // A fixed size rules out stretching: a style with a fixed width of 80 gives 0 here even when
    // its stretch flag is on.
    stretchWidth = style->get_fixedWidth() == 0.0f && style->get_stretchWidth() ? 1 : 0;
    stretchHeight = style->get_fixedHeight() == 0.0f && style->get_stretchHeight() ? 1 : 0;
    m_Style = style;
}
void GUILayoutEntry::EntryApplyOptions(GUILayoutOptions* options)
{
    if (options == nullptr)
        return;
    // Options are applied in the order given, so a later one can undo an earlier one: a fixed
    // width of 50 followed by a most width of 40 ends with 40 for both limits.
    for (int32_t i = 0; i < options->Length(); ++i) {
        GUILayoutOption* option = options->Get(i);
        if (option == nullptr)
            Transil::ThrowNullReference();
        switch (option->type) {
        case GUILayoutOption::fixedWidth:
            ApplyFixedOption<LayoutWidthAxis>(this, Transil::UnboxValue<float>(option->value));
            break;
        case GUILayoutOption::fixedHeight:
            ApplyFixedOption<LayoutHeightAxis>(this, Transil::UnboxValue<float>(option->value));
            break;
        case GUILayoutOption::minWidth:
            ApplyMinOption<LayoutWidthAxis>(this, Transil::UnboxValue<float>(option->value));
            break;
        case GUILayoutOption::maxWidth:
            ApplyMaxOption<LayoutWidthAxis>(this, Transil::UnboxValue<float>(option->value));
            break;
        case GUILayoutOption::minHeight:
            ApplyMinOption<LayoutHeightAxis>(this, Transil::UnboxValue<float>(option->value));
            break;
        case GUILayoutOption::maxHeight:
            ApplyMaxOption<LayoutHeightAxis>(this, Transil::UnboxValue<float>(option->value));
            break;
        case GUILayoutOption::stretchWidth:
            // The value is a weight rather than a flag. SetGroupAxis hands out left-over room in
            // proportion to it, so 2 gets twice as much as 1.
            stretchWidth = Transil::UnboxValue<int32_t>(option->value);
            break;
        case GUILayoutOption::stretchHeight:
            stretchHeight = Transil::UnboxValue<int32_t>(option->value);
            break;
        // Other kinds are passed over here; spacing concerns groups and is read in
        // GroupApplyOptions.
        default:
            break;
        }
    }
    // Done after the loop, when both limits are final, and needed for limits that came from the
    // constructor as well as from options.
    KeepMaxAboveMin<LayoutWidthAxis>(this);
    KeepMaxAboveMin<LayoutHeightAxis>(this);
}

// ---- Groups ----

TRANSIL_DEFINE_CLASS(GUILayoutGroup, "VexilEngine", "GUILayoutGroup", "VexilEngine", GUILayoutEntry)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(ResetCursor);
    TRANSIL_METHOD(GetNext);
}

void GUILayoutGroup::Ctor()
{
    entries = Transil::New<Transil::List<GUILayoutEntry*>>();
    isVertical = true;
    resetCoords = false;
    spacing = 0.0f;
    sameSize = true;
    isWindow = false;
    // The value -1 marks a group that is no window; Layout() then sizes it from the screen.
    windowID = -1;
    cursor = 0;
    // Starting values. CalcGroupAxis replaces the counts and child sizes before SetGroupAxis reads
    // them, and for an empty group both return early.
    stretchableCountX = stretchableCountY = 100;
    userSpecifiedWidth = userSpecifiedHeight = false;
    childMinWidth = childMaxWidth = childMinHeight = childMaxHeight = 100.0f;
    m_Margin = nullptr;  // made when a side is set (SetGroupMargin) or the margin is asked for
    // Has to come last. For a group the entry constructor ends in GroupApplyStyleSettings, which
    // reads m_Margin and may make a record there; clearing the field afterwards would lose the
    // style's margin.
    GUILayoutEntry::Ctor(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::get_none());
}

GUILayoutEntry* GUILayoutGroup::GetNext()
{
    // Children are handed out in the order the Layout event added them, so the calls in later
    // events have to match that order.
    if (cursor < entries->Count())
        return entries->get_Item(cursor++);
    // Reached when a later event asks for more controls than were laid out. With two entries the
    // third request finds the cursor at 2: "Getting control 2's position in a group with only 2
    // controls". The cursor stays where it is.
    const std::string message = "Getting control " + std::to_string(cursor) + "'s position in a group with only " +
                                std::to_string(entries->Count()) + " controls when doing " +
                                EventTypeName(CurrentRawEventType()) + "\nAborting";
    Transil::ThrowArgument(message.c_str());
}

void GUILayoutGroup::GroupApplyOptions(GUILayoutOptions* options)
{
    if (options == nullptr)
        return;
    // Applies the options shared with plain entries. It also raises for a null option, so the loop
    // below can use its elements without testing them.
    EntryApplyOptions(options);
    for (int32_t i = 0; i < options->Length(); ++i) {
        GUILayoutOption* option = options->Get(i);
        switch (option->type) {
        case GUILayoutOption::fixedWidth:
        case GUILayoutOption::minWidth:
        case GUILayoutOption::maxWidth:
            userSpecifiedHeight = true;
            break;
        case GUILayoutOption::fixedHeight:
        case GUILayoutOption::minHeight:
        case GUILayoutOption::maxHeight:
            userSpecifiedWidth = true;
            break;
        case GUILayoutOption::spacing:
            // Spacing is boxed as an int32, unlike the sizes, which are boxed floats.
            spacing = float(Transil::UnboxValue<int32_t>(option->value));
            break;
        default:
            break;
        }
    }
}

void GUILayoutGroup::GroupApplyStyleSettings(GUIStyle* style)
{
    // Runs first because it raises for a null style, which the next line would otherwise read.
    EntryApplyStyleSettings(style);
    RectOffset* margin = style->get_margin();
    // The four sides are copied into the group. A style without margins leaves m_Margin null, so
    // the group still holds no native record.
    SetGroupMargin(this, margin->get_left(), margin->get_right(), margin->get_top(), margin->get_bottom(), true, true);
}

namespace {

template <typename Axis>
int32_t LayoutSpan(const ::RectOffset& o)
{
    return o.*Axis::kLead + o.*Axis::kTrail;
}

// The group's least and most size along the axis, from its children's (measured first) and its padding.
template <typename Axis>
inline __attribute__((always_inline)) void CalcGroupAxis(GUILayoutGroup* group)
{
    GUIStyle* const style = group->m_Style;
    const ::RectOffset& padding = PaddingOf(style);
    Transil::List<GUILayoutEntry*>* const entries = group->entries;
    const int32_t count = entries->Count();
    // These are references into the group, so the assignments below change the group itself.
    float& ownMin = group->*Axis::kMin;
    float& ownMax = group->*Axis::kMax;
    int32_t& ownStretch = group->*Axis::kStretch;
    if (count == 0) {
        // An empty group takes just its padding, for example 4 + 6 = 10, and skips the child
        // totals, which SetGroupAxis does not read for an empty group either.
        ownMin = ownMax = float(LayoutSpan<Axis>(padding));
        return;
    }
    float& childMin = group->*Axis::kChildMin;
    float& childMax = group->*Axis::kChildMax;
    int32_t& stretchable = group->*Axis::kStretchableCount;
    const float spacing = group->spacing;
    childMin = childMax = 0.0f;
    stretchable = 0;
    int32_t lead = 0, trail = 0;
    // Across the group's direction the largest child decides; along it, in the other branch, the
    // children add up.
    if (!Axis::Stacks(group)) {
        bool first = true;
        for (int32_t i = 0; i < count; ++i) {
            GUILayoutEntry* child = entries->get_Item(i);
            // Measured before its margin is read: a nested group without a style gets its margin
            // during this very call.
            Axis::Calc(child);
            const ::RectOffset& m = MarginOf(child);
            // A space has no size or margin that matters across the group, so it adds nothing but
            // its stretch.
            if (!IsSpaceEntry(child)) {
                if (first) {
                    lead = m.*Axis::kLead;
                    trail = m.*Axis::kTrail;
                    first = false;
                } else {
                    // The smallest margin on each side is the part the children share, and it can
                    // be moved out to the group itself.
                    lead = std::min(lead, m.*Axis::kLead);
                    trail = std::min(trail, m.*Axis::kTrail);
                }
                const float margins = Axis::kCrossCountsMargins ? float(LayoutSpan<Axis>(m)) : 0.0f;
                childMin = std::max(childMin, child->*Axis::kMin + margins);
                childMax = std::max(childMax, child->*Axis::kMax + margins);
            }
            stretchable += child->*Axis::kStretch;
        }
        if (Axis::kCrossCountsMargins) {
            // Takes the shared margins out again. Children of 100 with margins 4 and 4, and of 90
            // with 10 and 2, measure 108 and 102; the shared part is 4 + 2, so the group needs 108
            // - 6 = 102.
            childMin -= float(lead + trail);
            childMax -= float(lead + trail);
        }
    } else {
        int32_t lastMargin = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i) {
            GUILayoutEntry* child = entries->get_Item(i);
            Axis::Calc(child);
            const ::RectOffset& m = MarginOf(child);
            if (!IsSpaceEntry(child)) {
                // Neighbouring margins overlap instead of adding up: a trailing 4 next to a
                // leading 6 leaves a gap of 6. The first child has no gap, as its leading margin
                // becomes the group's edge further down.
                const int32_t gap = first ? 0 : std::max(lastMargin, m.*Axis::kLead);
                first = false;
                childMin += child->*Axis::kMin + spacing + float(gap);
                childMax += child->*Axis::kMax + spacing + float(gap);
                lastMargin = m.*Axis::kTrail;
            } else {
                // A space adds its bare size, with neither spacing nor a margin gap, and leaves
                // lastMargin for the next real child.
                childMin += child->*Axis::kMin;
                childMax += child->*Axis::kMax;
            }
            stretchable += child->*Axis::kStretch;
        }
        // The loop added the spacing after the last child too, where there is nothing left to
        // separate.
        childMin -= spacing;
        childMax -= spacing;
        // The outer margins of the row are the first entry's leading one and the trailing one of
        // the last child that is not a space.
        lead = MarginOf(entries->get_Item(0)).*Axis::kLead;
        trail = lastMargin;
    }
    float leadPadding = 0.0f, trailPadding = 0.0f;
    if (!IsStyleNone(style) || group->*Axis::kUserSpecified) {
        // The children's margin and the padding overlap as well: padding 5 with a margin of 8
        // gives an inset of 8, not 13.
        leadPadding = float(std::max(padding.*Axis::kLead, lead));
        trailPadding = float(std::max(padding.*Axis::kTrail, trail));
    } else {
        // A group without a style takes no room of its own. The children's outer margin becomes
        // the group's margin instead, and the parent reads it right after measuring this group.
        Axis::SetMargin(group, lead, trail);
    }
    // A least size already set, as by an option, is a floor here: the content can raise it but not
    // lower it.
    ownMin = std::max(ownMin, childMin + leadPadding + trailPadding);
    if (ownMax == 0.0f) {
        // No most size was given, so the group takes its children's and stretches as far as they
        // or its own style want to.
        ownStretch += stretchable + (Axis::StyleStretches(style) ? 1 : 0);
        ownMax = childMax + leadPadding + trailPadding;
    } else {
        // With a most size given, the group takes no share of left-over room, whatever its
        // children could use.
        ownStretch = 0;
    }
    // Keeps the limits in order when the content needs more than the most size that was set.
    ownMax = std::max(ownMax, ownMin);
    // Comes last because a fixed size in the style overrides both the content and the options.
    if (Axis::Fixed(style) != 0.0f) {
        ownMin = ownMax = Axis::Fixed(style);
        ownStretch = 0;
    }
}

// A child's size across the group: all the room when it stretches, else the room within its own bounds.
template <typename Axis>
float FitAcross(const GUILayoutEntry* child, float room)
{
    // A child of 40 to 80 in a room of 200 gets 80, or 200 when it stretches. In a room of 30 it
    // still gets 40 and reaches past the group.
    return child->*Axis::kStretch != 0 ? room : LayoutClamp(room, child->*Axis::kMin, child->*Axis::kMax);
}

// Places the group along the axis at (position, size) and its children within it: one after another along the
// group's direction, shared out between their least and most sizes; each across the whole group otherwise.
template <typename Axis>
inline __attribute__((always_inline)) void SetGroupAxis(GUILayoutGroup* group, float position, float size)
{
    // The group's own rectangle is stored before the position may be set to zero below, so it
    // stays in the parent's coordinates.
    group->rect.*Axis::kPosition = position;
    group->rect.*Axis::kSize = size;
    Transil::List<GUILayoutEntry*>* const entries = group->entries;
    const int32_t count = entries->Count();
    if (count == 0)
        return;
    // The children of such a group are placed from 0. BeginAreaStyled sets the flag and opens a
    // clip group at the area's corner, so adding the position here would shift them twice.
    if (group->resetCoords)
        position = 0.0f;
    GUIStyle* const style = group->m_Style;
    const ::RectOffset& padding = PaddingOf(style);
    if (Axis::Stacks(group)) {
        if (!IsStyleNone(style)) {
            // The same overlap of padding and outer margins as in CalcGroupAxis; the two have to
            // agree, or the children would not fit the size that was measured.
            const float lead =
                std::max(float(padding.*Axis::kLead), float(MarginOf(entries->get_Item(0)).*Axis::kLead));
            const float trail =
                std::max(float(padding.*Axis::kTrail), float(MarginOf(entries->get_Item(count - 1)).*Axis::kTrail));
            position += lead;
            size -= trail + lead;
        }
        const float spacing = group->spacing;
        const float childMin = group->*Axis::kChildMin;
        const float childMax = group->*Axis::kChildMax;
        const int32_t stretchable = group->*Axis::kStretchableCount;
        const float total = size - spacing * float(count - 1);
        // How far the children grow from least to most. For children of 20 to 60 and 30 to 90,
        // with no margins or spacing, the sums are 50 and 150; a room of 100 gives 0.5, hence 40
        // and 60. Equal sums would divide by zero and use 0.
        const float t =
            childMin == childMax ? 0.0f : LayoutClamp((total - childMin) / (childMax - childMin), 0.0f, 1.0f);
        // Room beyond the most sizes, split by stretch weight: 200 for a most of 150 with weights
        // adding up to 2 gives 25 for each unit. With no weight the rest stays empty, and the test
        // also prevents a division by zero.
        const float surplus = total > childMax && stretchable >= 1 ? (total - childMax) / float(stretchable) : 0.0f;
        int32_t lastMargin = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i) {
            GUILayoutEntry* child = entries->get_Item(i);
            const float s =
                LayoutLerp(child->*Axis::kMin, child->*Axis::kMax, t) + surplus * float(child->*Axis::kStretch);
            if (!IsSpaceEntry(child)) {
                const ::RectOffset& m = MarginOf(child);
                // The first child has no gap, since its leading margin was either taken off with
                // the padding above or belongs to the group's own margin.
                const int32_t gap = std::max(first ? 0 : m.*Axis::kLead, lastMargin);
                first = false;
                position += float(gap);
                lastMargin = m.*Axis::kTrail;
            }
            // Rounding goes into the rectangle alone, while position moves on by the exact size,
            // so the errors do not add up. Three children of 33.3 start at 0, 33.3 and 66.6 and
            // are placed at 0, 33 and 67.
            Axis::Set(child, LayoutRound(position), LayoutRound(s));
            position += s + spacing;
        }
        return;
    }
    if (!IsStyleNone(style)) {
        for (int32_t i = 0; i < count; ++i) {
            GUILayoutEntry* child = entries->get_Item(i);
            const ::RectOffset& m = MarginOf(child);
            // Each side is inset by the larger of margin and padding. In a group 100 wide with
            // padding 5, a child with margins of 10 starts at 10 and has 80 to fill.
            const float lead = float(std::max(m.*Axis::kLead, padding.*Axis::kLead));
            const float childSize = size - float(std::max(m.*Axis::kTrail, padding.*Axis::kTrail)) - lead;
            Axis::Set(child, position + lead, FitAcross<Axis>(child, childSize));
        }
        return;
    }
    const ::RectOffset& groupMargin = GroupMargin(group);
    // Undoes the margin that the group took over from its children, so that each child can apply
    // its own. With a shared left margin of 4 the group sits 4 further in; a child whose own
    // margin is 10 then starts at 10 from the outer edge, not at 14.
    const float basePosition = position - float(groupMargin.*Axis::kLead);
    const float baseSize = size + float(LayoutSpan<Axis>(groupMargin));
    for (int32_t i = 0; i < count; ++i) {
        GUILayoutEntry* child = entries->get_Item(i);
        const ::RectOffset& m = MarginOf(child);
        const float childSize = baseSize - float(LayoutSpan<Axis>(m));
        Axis::Set(child, basePosition + float(m.*Axis::kLead), FitAcross<Axis>(child, childSize));
    }
}

}  // namespace

// These run the group sweep directly, without choosing by class, so a scroll group can use them on
// itself.
void GUILayoutGroup::GroupCalcWidth() { CalcGroupAxis<LayoutWidthAxis>(this); }
void GUILayoutGroup::GroupCalcHeight() { CalcGroupAxis<LayoutHeightAxis>(this); }
void GUILayoutGroup::GroupSetHorizontal(float x, float width) { SetGroupAxis<LayoutWidthAxis>(this, x, width); }
void GUILayoutGroup::GroupSetVertical(float y, float height) { SetGroupAxis<LayoutHeightAxis>(this, y, height); }

// ---- Word-wrapping entry ----

TRANSIL_DEFINE_CLASS(GUIScrollGroup, "VexilEngine", "GUIScrollGroup", "VexilEngine", GUILayoutGroup)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

namespace {

// A scrollbar style the caller must have set before the bar is needed.
GUIStyle& ScrollbarStyle(GUIStyle* style)
{
    if (style == nullptr)
        Transil::ThrowNullReference();
    return *style;
}
float ScrollbarWidth(GUIStyle* style)
{
    GUIStyle& s = ScrollbarStyle(style);
    // The bar's left margin is the gap between it and the content, so it takes room from the
    // content as well.
    return s.get_fixedWidth() + float(s.Native().m_Margin.left);
}
float ScrollbarHeight(GUIStyle* style)
{
    GUIStyle& s = ScrollbarStyle(style);
    // For the bar along the bottom the gap is its top margin.
    return s.get_fixedHeight() + float(s.Native().m_Margin.top);
}

// A scroll view measured along the axis: its content unconstrained where it scrolls (the content's sizes
// noted for placing it), the view itself at most 32 or the sizes it was given.
template <typename Axis>
void CalcScrollAxis(GUIScrollGroup* group)
{
    float& ownMin = group->*Axis::kMin;
    float& ownMax = group->*Axis::kMax;
    const bool scrolls = group->*Axis::kAllowScroll;
    // The sizes given from outside are kept, because the next step clears them and the last one
    // puts them back.
    const float notedMin = ownMin;
    const float notedMax = ownMax;
    if (scrolls) {
        // Zero means "not set" to CalcGroupAxis, so the content is measured at its natural size
        // and not held to the limits of the view.
        ownMin = 0.0f;
        ownMax = 0.0f;
    }
    // Calls the group sweep itself. CalcWidth or CalcHeight would choose by class and come
    // straight back here.
    CalcGroupAxis<Axis>(group);
    // Noted before the bar and the cap are applied: placing compares the room with what the
    // content really needs.
    group->*Axis::kCalcMin = ownMin;
    group->*Axis::kCalcMax = ownMax;
    if constexpr (Axis::kRoomForOtherBar) {
        // The flag was set while the widths were placed, which is one more reason for the heights
        // to come second.
        if (group->needsHorizontalScrollbar) {
            const float bar = ScrollbarHeight(group->horizontalScrollbar);
            ownMin += bar;
            ownMax += bar;
        }
    }
    if (scrolls) {
        // Content that scrolls does not force its size on the parent. With 300 of content and no
        // given sizes the view asks for at least 32 and at most 300, while the noted least stays
        // 300.
        if (ownMin > 32.0f)
            ownMin = 32.0f;
        if (notedMin != 0.0f)
            ownMin = notedMin;
        if (notedMax != 0.0f) {
            // A given most size replaces the content's and ends stretching, as it does for other
            // groups.
            ownMax = notedMax;
            group->*Axis::kStretch = 0;
        }
    }
}

}  // namespace

void GUIScrollGroup::Ctor()
{
    allowHorizontalScroll = true;
    allowVerticalScroll = true;
    GUILayoutGroup::Ctor();
}
void GUIScrollGroup::ScrollCalcWidth() { CalcScrollAxis<LayoutWidthAxis>(this); }
void GUIScrollGroup::ScrollSetHorizontal(float x, float width)
{
    const float client = needsVerticalScrollbar ? width - ScrollbarWidth(verticalScrollbar) : width;
    // Content that needs 300 in a view of 200 is laid out at 300 and gets a horizontal bar. The
    // view keeps its 200 and clientWidth reports the 300.
    if (allowHorizontalScroll && client < calcMinWidth) {
        needsHorizontalScrollbar = true;
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
        // The group's version is called on purpose; SetHorizontal would choose by class and return
        // to this function.
        GroupSetHorizontal(x, calcMinWidth);
        // Placing the content wrote its width into the view's rectangle, so the width that the
        // parent gave is put back.
        rect.m_Width = width;
        clientWidth = calcMinWidth;
        return;
    }
    // Cleared again when the content fits, or the height sweep would still reserve room for a bar
    // that is not shown.
    needsHorizontalScrollbar = false;
    if (allowHorizontalScroll) {
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
    }
    GroupSetHorizontal(x, client);
    rect.m_Width = width;
    clientWidth = client;
}
void GUIScrollGroup::ScrollCalcHeight() { CalcScrollAxis<LayoutHeightAxis>(this); }
void GUIScrollGroup::ScrollSetVertical(float y, float height)
{
    // What is left above a horizontal bar, which the width sweep has already decided on.
    const float client = needsHorizontalScrollbar ? height - ScrollbarHeight(horizontalScrollbar) : height;
    if (allowVerticalScroll && client < calcMinHeight) {
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar) {
            // Room for a vertical bar: the content laid out again, narrower.
            clientWidth = std::max(rect.m_Width - ScrollbarWidth(verticalScrollbar), calcMinWidth);
            // Kept because placing the narrower content overwrites it; it is restored two steps
            // on.
            const float width = rect.m_Width;
            // A view of 200 with a bar that takes 15 leaves 185 for the content, unless the
            // content needs more than that.
            ScrollSetHorizontal(rect.m_XMin, clientWidth);
            // Narrower text may wrap into more lines, so the content is measured again and
            // calcMinHeight is current when it is used below.
            ScrollCalcHeight();
            rect.m_Width = width;
        }
        // The content's limits stand in for the view's own just while the children are placed, and
        // are then put back.
        const float notedMin = minHeight;
        const float notedMax = maxHeight;
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        GroupSetVertical(y, calcMinHeight);
        minHeight = notedMin;
        maxHeight = notedMax;
        // The view keeps the height it was given; the content's own height goes to clientHeight.
        rect.m_Height = height;
        clientHeight = calcMinHeight;
        return;
    }
    if (allowVerticalScroll) {
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
    }
    GroupSetVertical(y, client);
    rect.m_Height = height;
    clientHeight = client;
}

TRANSIL_DEFINE_CLASS(GUIWordWrapSizer, "VexilEngine", "GUIWordWrapSizer", "VexilEngine", GUILayoutEntry)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

void GUIWordWrapSizer::Ctor(GUIStyle* style, GUIContent* source, GUILayoutOptions* options)
{
    // Starts with all sizes at zero, which marks them as still to be measured.
    GUILayoutEntry::Ctor(0.0f, 0.0f, 0.0f, 0.0f, style);
    content = Transil::New<GUIContent>();
    // Measuring happens later, in the layout sweep, so the sizer keeps a copy of its own and does
    // not rely on source staying the same until then.
    content->CtorCopy(source);
    ApplyOptions(options);
    // SizerCalcHeight overwrites minHeight and maxHeight, so the heights given by options are kept
    // apart; otherwise a second measuring would take the first result for a given one.
    forcedMinHeight = minHeight;
    forcedMaxHeight = maxHeight;
}
void GUIWordWrapSizer::SizerCalcWidth()
{
    // With both widths given, the text need not be measured.
    if (minWidth != 0.0f && maxWidth != 0.0f)
        return;
    float measuredMin = 0.0f, measuredMax = 0.0f;
    m_Style->CalcMinMaxWidth(content, measuredMin, measuredMax);
    // Fills in just the limit that is missing: with a least width of 50 given and no most width,
    // the 50 stays and the most comes from the text.
    if (minWidth == 0.0f)
        minWidth = measuredMin;
    if (maxWidth == 0.0f)
        maxWidth = measuredMax;
}
void GUIWordWrapSizer::SizerCalcHeight()
{
    if (forcedMinHeight != 0.0f && forcedMaxHeight != 0.0f)
        return;
    // Uses the width from placing, so the width sweep must be complete before this runs; before
    // that, rect.m_Width does not yet hold the entry's width.
    const float height = m_Style->CalcHeight(content, rect.m_Width);
    minHeight = forcedMinHeight != 0.0f ? forcedMinHeight : height;
    maxHeight = forcedMaxHeight != 0.0f ? forcedMaxHeight : height;
}

// ---- The layout cache ----

TRANSIL_DEFINE_CLASS(GUILayoutUtility::LayoutCache, "VexilEngine", "GUILayoutUtility/LayoutCache", "VexilEngine",
                     Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}
void GUILayoutUtility::LayoutCache::Ctor()
{
    topLevel = Transil::New<GUILayoutGroup>();
    layoutGroups = Transil::New<VexilEngineInternal::GenericStack>();
    windows = Transil::New<GUILayoutGroup>();
    // The root lies at the bottom of the stack, so closing the outermost group still leaves
    // something for EndLayoutGroup to peek at.
    layoutGroups->Push(topLevel);
}

GUILayoutUtility::CacheMap* GUILayoutUtility::storedLayouts;
GUILayoutUtility::CacheMap* GUILayoutUtility::storedWindows;
GUILayoutUtility::LayoutCache* GUILayoutUtility::current;
Rect GUILayoutUtility::kDummyRect;
GUIStyle* GUILayoutUtility::s_SpaceStyle;

TRANSIL_DEFINE_CLASS(GUILayoutUtility, "VexilEngine", "GUILayoutUtility", "VexilEngine", Transil::Object)
{
    constexpr uint32_t kPrivateStatic = Transil::kFieldPrivate | Transil::kFieldStatic;
    TRANSIL_STATIC_FIELD(storedLayouts).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(storedWindows).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(current).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(kDummyRect).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_SpaceStyle).Flags(kPrivateStatic);
    b.StaticConstructor(&GUILayoutUtility::StaticInit);
    TRANSIL_METHOD(SelectIDList);
    TRANSIL_METHOD(Begin);
    TRANSIL_METHOD(BeginWindow);
    TRANSIL_METHOD(Layout);
    TRANSIL_METHOD(LayoutFromEditorWindow);
    TRANSIL_METHOD(LayoutFreeGroup);
    TRANSIL_METHOD(LayoutSingleGroup);
    TRANSIL_METHOD(Internal_GetWindowRect).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(Internal_MoveWindow).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(GetRect);
    // The second overload has a C++ name of its own but is registered under the name that scripts
    // call.
    TRANSIL_METHOD_AS(GetRectOfSize, "GetRect");
    TRANSIL_METHOD(get_spaceStyle);
    TRANSIL_METHOD(BeginLayoutGroup);
    TRANSIL_METHOD(EndLayoutGroup);
    TRANSIL_METHOD(BeginLayoutArea);
    TRANSIL_METHOD(CreateGUILayoutGroupInstanceOfType);
}

void GUILayoutUtility::StaticInit()
{
    storedLayouts = Transil::New<CacheMap>();
    storedWindows = Transil::New<CacheMap>();
    // An object apart from the cached ones: SelectIDList copies the pointers of a cache into it,
    // and opening groups then moves its topLevel without changing the cache.
    current = Transil::New<LayoutCache>();
    kDummyRect = Rect{0, 0, 1, 1};
    s_SpaceStyle = nullptr;
}

GUILayoutUtility::LayoutCache* GUILayoutUtility::SelectIDList(int32_t instanceID, bool isWindow)
{
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    CacheMap* map = isWindow ? storedWindows : storedLayouts;
    LayoutCache* cache = nullptr;
    // An id seen for the first time gets an empty cache, stored at once so that the next event
    // with this id finds it.
    if (!map->TryGetValue(instanceID, cache) || cache == nullptr) {
        cache = Transil::New<LayoutCache>();
        map->set_Item(instanceID, cache);
    }
    // The pointers are copied but the groups are shared, so what is added to the selected tree
    // stays in the cache as well.
    current->topLevel = cache->topLevel;
    current->layoutGroups = cache->layoutGroups;
    current->windows = cache->windows;
    return cache;
}

namespace {
void StartLayoutTree(GUILayoutUtility::LayoutCache* cache, GUILayoutGroup* topLevel)
{
    GUILayoutUtility::LayoutCache* current = GUILayoutUtility::current;
    // Both sides get the new root: current for the calls of this event, the cache for the events
    // that follow and look the tree up by id.
    cache->topLevel = current->topLevel = topLevel;
    // SelectIDList has made this the cache's own stack, so it is emptied rather than replaced, and
    // groups left over from an earlier event go.
    current->layoutGroups->Clear();
    current->layoutGroups->Push(topLevel);
    // Areas hang from a group of their own, which starts anew along with the tree.
    cache->windows = current->windows = Transil::New<GUILayoutGroup>();
}
void TakeCachedLayoutTree(GUILayoutUtility::LayoutCache* cache)
{
    GUILayoutUtility::current->topLevel = cache->topLevel;
    GUILayoutUtility::current->layoutGroups = cache->layoutGroups;
    GUILayoutUtility::current->windows = cache->windows;
}
}  // namespace

void GUILayoutUtility::Begin(int32_t instanceID)
{
    LayoutCache* cache = SelectIDList(instanceID, false);
    // Just the Layout event starts a new tree; the others read the one it left.
    if (CurrentEventType() == EventType::Layout)
        StartLayoutTree(cache, Transil::New<GUILayoutGroup>());
    else
        TakeCachedLayoutTree(cache);
}

void GUILayoutUtility::BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options)
{
    LayoutCache* cache = SelectIDList(windowID, true);
    // Outside Layout the style and options play no part, as the kept tree already reflects them.
    if (CurrentEventType() != EventType::Layout) {
        TakeCachedLayoutTree(cache);
        return;
    }
    GUILayoutGroup* topLevel = Transil::New<GUILayoutGroup>();
    topLevel->set_style(style);
    // A window id other than -1 sends Layout() to LayoutSingleGroup instead of the screen-sized
    // branch.
    topLevel->windowID = windowID;
    if (options != nullptr)
        topLevel->ApplyOptions(options);
    StartLayoutTree(cache, topLevel);
}

void GUILayoutUtility::Layout()
{
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    GUILayoutGroup* topLevel = current->topLevel;
    if (topLevel->windowID == -1) {
        // The order matters: both width steps come first, because sizers take their height from
        // the width they were placed with.
        topLevel->CalcWidth();
        // The root gets what its content wants but no more than the screen: a most width of 300 on
        // a screen of 1280 gives 300, and one of 2000 gives 1280.
        topLevel->SetHorizontal(0.0f, std::min(float(Screen::get_width()), topLevel->maxWidth));
        topLevel->CalcHeight();
        topLevel->SetVertical(0.0f, std::min(float(Screen::get_height()), topLevel->maxHeight));
    } else {
        LayoutSingleGroup(topLevel);
    }
    // Areas come after the main tree and do not depend on it.
    LayoutFreeGroup(current->windows);
}

void GUILayoutUtility::LayoutFromEditorWindow()
{
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    GUILayoutGroup* topLevel = current->topLevel;
    topLevel->CalcWidth();
    // Here the root fills the whole width even when its content could do with less, unlike in
    // Layout().
    topLevel->SetHorizontal(0.0f, float(Screen::get_width()));
    topLevel->CalcHeight();
    topLevel->SetVertical(0.0f, float(Screen::get_height()));
    LayoutFreeGroup(current->windows);
}

void GUILayoutUtility::LayoutFreeGroup(GUILayoutGroup* group)
{
    for (int32_t i = 0; i < group->entries->Count(); ++i) {
        GUILayoutEntry* child = group->entries->get_Item(i);
        // The cast below is unchecked, so an entry that is no group raises here instead.
        if (!IsLayoutGroup(child))
            Transil::ThrowInvalidCast(child->m_Class, Transil::ClassOf<GUILayoutGroup>());
        LayoutSingleGroup(static_cast<GUILayoutGroup*>(child));
    }
    // The events that follow read the areas in order from the first, so the cursor has to start at
    // 0 again.
    group->ResetCursor();
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    Rect rect;
    rect.Set(0, 0, 0, 0);
    VEXIL_INTERNAL_CALL(GUILayoutUtility_Internal_GetWindowRect)(windowID, &rect);
    return rect;
}
void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect rect)
{
    VEXIL_INTERNAL_CALL(GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow)(windowID, &rect);
}

void GUILayoutUtility::LayoutSingleGroup(GUILayoutGroup* group)
{
    if (group->isWindow) {
        // Sized from the engine's rectangle of the window (within what it measures) and written back to it.
        // Nothing sets the flag yet: no engine window list.
        const Rect window = Internal_GetWindowRect(group->windowID);
        group->CalcWidth();
        group->SetHorizontal(window.m_XMin, LayoutClamp(window.m_Width, group->minWidth, group->maxWidth));
        group->CalcHeight();
        group->SetVertical(window.m_YMin, LayoutClamp(window.m_Height, group->minHeight, group->maxHeight));
        Internal_MoveWindow(group->windowID, group->rect);
        return;
    }
    // The limits are noted before measuring, because CalcWidth writes the content's sizes over
    // them.
    const float notedMinWidth = group->minWidth;
    const float notedMaxWidth = group->maxWidth;
    group->CalcWidth();
    // The group keeps its position and gets its content's most width within the noted limits. An
    // area 200 wide has both limits at 200, so it comes out at 200 whatever it holds.
    group->SetHorizontal(group->rect.m_XMin, LayoutClamp(group->maxWidth, notedMinWidth, notedMaxWidth));
    // The same for the height, once the widths inside the group are settled.
    const float notedMinHeight = group->minHeight;
    const float notedMaxHeight = group->maxHeight;
    group->CalcHeight();
    group->SetVertical(group->rect.m_YMin, LayoutClamp(group->maxHeight, notedMinHeight, notedMaxHeight));
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUIUtility::CheckOnGUI();
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    const EventType type = CurrentEventType();
    if (type == EventType::Layout) {
        // Such a style cannot give a height yet, as the width is unknown until the sweep, so a
        // sizer measures it later.
        if (style->get_isHeightDependantOnWidth()) {
            TopLevel()->Add(Transil::New<GUIWordWrapSizer>(style, content, options));
        } else {
            // Otherwise the size is known now, and it serves as both least and most, subject to
            // the style and options.
            const Vector2 size = style->CalcSize(content);
            TopLevel()->Add(Transil::New<GUILayoutEntry>(size.x, size.x, size.y, size.y, style, options));
        }
        // The real place is not known until Layout() has run, so the caller gets a placeholder and
        // must not rely on it in this event.
        return kDummyRect;
    }
    // A used event takes no entry, so the group's cursor does not move.
    if (type == EventType::Used)
        return kDummyRect;
    // Raises when the Layout event added fewer controls to this group than are asked for now.
    return TopLevel()->GetNext()->rect;
}

Rect GUILayoutUtility::GetRectOfSize(float width, float height, GUIStyle* style, GUILayoutOptions* options)
{
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    const EventType type = CurrentEventType();
    if (type == EventType::Layout) {
        // The size comes from the caller, so no content is measured; the other event types are
        // handled as in GetRect.
        TopLevel()->Add(Transil::New<GUILayoutEntry>(width, width, height, height, style, options));
        return kDummyRect;
    }
    if (type == EventType::Used)
        return kDummyRect;
    return TopLevel()->GetNext()->rect;
}

GUIStyle* GUILayoutUtility::get_spaceStyle()
{
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    // Made once and then shared, because IsSpaceEntry knows a space by this very object.
    if (s_SpaceStyle == nullptr)
        s_SpaceStyle = Transil::New<GUIStyle>();
    s_SpaceStyle->set_stretchWidth(false);
    return s_SpaceStyle;
}

namespace {
GUILayoutGroup* EnterLayoutGroup(GUILayoutGroup* parent, GUIStyle* style, GUILayoutOptions* options,
                                 Transil::TypeObject* layoutType)
{
    const EventType type = CurrentEventType();
    GUILayoutGroup* group = nullptr;
    // A used event also gets a new group, so that the controls inside have a parent and the
    // closing call finds a group on the stack.
    if (type == EventType::Layout || type == EventType::Used) {
        group = GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(layoutType);
        // The style goes before the options, which may override what it sets.
        group->set_style(style);
        if (options != nullptr)
            group->ApplyOptions(options);
        parent->Add(group);
    } else {
        GUILayoutEntry* next = parent->GetNext();
        // The calls no longer match those of the Layout event: a group is opened where a plain
        // control was laid out. Raising here keeps the cast below from treating an entry as a
        // group.
        if (!IsLayoutGroup(next)) {
            const std::string message = std::string("GUILayout: Mismatched LayoutGroup.") + EventTypeName(type);
            Transil::ThrowArgument(message.c_str());
        }
        group = static_cast<GUILayoutGroup*>(next);
        // A group is read once per event, so its children are handed out from the first again.
        group->ResetCursor();
    }
    // Stack and topLevel change together: new controls go to topLevel, and the stack remembers
    // which group to return to.
    GUILayoutUtility::current->layoutGroups->Push(group);
    GUILayoutUtility::current->topLevel = group;
    return group;
}
}  // namespace

GUILayoutGroup* GUILayoutUtility::BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options,
                                                   Transil::TypeObject* layoutType)
{
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    return EnterLayoutGroup(current->topLevel, style, options, layoutType);
}

void GUILayoutUtility::EndLayoutGroup()
{
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    // Pops the group being closed, and the one beneath it becomes current again. A call without a
    // matching begin would take the root off the stack.
    current->layoutGroups->Pop();
    current->topLevel = static_cast<GUILayoutGroup*>(current->layoutGroups->Peek());
}

GUILayoutGroup* GUILayoutUtility::BeginLayoutArea(GUIStyle* style, Transil::TypeObject* layoutType)
{
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    // The parent is the group of areas and not the innermost open one, so an area takes no room
    // among the controls around it. It still goes on the same stack until it is closed.
    return EnterLayoutGroup(current->windows, style, nullptr, layoutType);
}

GUILayoutGroup* GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(Transil::TypeObject* layoutType)
{
    Transil::Class* groupClass = Transil::ClassOf<GUILayoutGroup>();
    // Null and classes not derived from a layout group are refused here, which is what makes the
    // unchecked cast at the end valid.
    if (layoutType == nullptr || !groupClass->IsAssignableFrom(layoutType->m_ClassRecord))
        Transil::ThrowArgument("LayoutType needs to be of type GUILayoutGroup");
    // The plain group is made directly; just subclasses need creation through their type object.
    if (layoutType->m_ClassRecord == groupClass)
        return Transil::New<GUILayoutGroup>();
    return static_cast<GUILayoutGroup*>(Transil::Activator::CreateInstance(layoutType));
}

// ---- GUILayout ----

TRANSIL_DEFINE_CLASS(GUILayout, "VexilEngine", "GUILayout", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(Width);
    TRANSIL_METHOD(Height);
    TRANSIL_METHOD(Label);
    TRANSIL_METHOD(DoLabel);
    TRANSIL_METHOD(Space);
    TRANSIL_METHOD(BeginVertical);
    TRANSIL_METHOD_AS(BeginVerticalStyled, "BeginVertical");
    TRANSIL_METHOD(EndVertical);
    TRANSIL_METHOD(BeginArea);
    TRANSIL_METHOD_AS(BeginAreaStyled, "BeginArea");
    TRANSIL_METHOD(EndArea);
}

GUILayoutOption* GUILayout::Width(float width)
{
    // The value is boxed as a float because EntryApplyOptions unboxes it as one.
    return Transil::New<GUILayoutOption>(int32_t(GUILayoutOption::fixedWidth), Transil::BoxValue(width));
}
GUILayoutOption* GUILayout::Height(float height)
{
    return Transil::New<GUILayoutOption>(int32_t(GUILayoutOption::fixedHeight), Transil::BoxValue(height));
}
void GUILayout::Label(String* text, GUILayoutOptions* options)
{
    DoLabel(GUIContent::Temp(text), GUI::LabelStyle(), options);
}
void GUILayout::DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    // The rectangle is taken first in each event. In a Layout event it is the placeholder, and in
    // a later one the place that was laid out.
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}
void GUILayout::Space(float pixels)
{
    GUIUtility::CheckOnGUI();
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    GUILayoutOptions* options = GUILayoutOptions::New(1);
    // A space runs along the direction of the innermost group and has no size across it: in a
    // vertical group, Space(10) is an entry 0 wide and fixed at 10 high. The shared space style
    // keeps margins and spacing from being added around it.
    if (TopLevel()->isVertical) {
        options->Set(0, Height(pixels));
        GUILayoutUtility::GetRectOfSize(0.0f, pixels, GUILayoutUtility::get_spaceStyle(), options);
    } else {
        options->Set(0, Width(pixels));
        GUILayoutUtility::GetRectOfSize(pixels, 0.0f, GUILayoutUtility::get_spaceStyle(), options);
    }
}
void GUILayout::BeginVertical(GUILayoutOptions* options)
{
    // The static none is read on the next line, so it has to be set up first.
    Transil::ClassOf<GUIContent>()->EnsureStaticInitialized();
    BeginVerticalStyled(GUIContent::none, GUIStyle::get_none(), options);
}
void GUILayout::BeginVerticalStyled(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUILayoutGroup* group = GUILayoutUtility::BeginLayoutGroup(style, options, GroupType());
    group->isVertical = true;
    // Drawn when the group opens, so the box lies behind the controls that follow. Without a style
    // no box is made, and so no control id is requested.
    if (style != GUIStyle::get_none())
        GUI::Box(group->rect, content, style);
}
void GUILayout::EndVertical() { GUILayoutUtility::EndLayoutGroup(); }
void GUILayout::BeginArea(Rect screenRect)
{
    Transil::ClassOf<GUIContent>()->EnsureStaticInitialized();
    BeginAreaStyled(screenRect, GUIContent::none, GUIStyle::get_none());
}
void GUILayout::BeginAreaStyled(Rect screenRect, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    GUILayoutGroup* group = GUILayoutUtility::BeginLayoutArea(style, GroupType());
    if (CurrentEventType() == EventType::Layout) {
        // The area opens a clip group at its corner below, so its children have to be placed from
        // 0.
        group->resetCoords = true;
        // Equal limits hold the area to the given size when LayoutSingleGroup fits its content
        // between them.
        group->minWidth = group->maxWidth = screenRect.m_Width;
        group->minHeight = group->maxHeight = screenRect.m_Height;
        // The left and top edges move while the right and bottom ones stay, so the size stored
        // here is not yet the area's. LayoutSingleGroup reads just the position and sets the size
        // itself.
        const float right = group->rect.m_XMin + group->rect.m_Width;
        const float bottom = group->rect.m_YMin + group->rect.m_Height;
        group->rect = Rect{screenRect.m_XMin, screenRect.m_YMin, right - screenRect.m_XMin, bottom - screenRect.m_YMin};
    }
    GUI::BeginGroup(group->rect, content, style);
}
void GUILayout::EndArea()
{
    GUIUtility::CheckOnGUI();
    if (CurrentEventType() == EventType::Used)
        return;
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    GUILayoutUtility::current->layoutGroups->Pop();
    // The group under the area becomes current again, after which the clip that BeginAreaStyled
    // opened is closed.
    GUILayoutUtility::current->topLevel = static_cast<GUILayoutGroup*>(GUILayoutUtility::current->layoutGroups->Peek());
    GUI::EndGroup();
}

}  // namespace VexilEngine
