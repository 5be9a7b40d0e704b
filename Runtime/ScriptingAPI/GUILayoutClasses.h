#pragma once
// The immediate-mode GUI's automatic layout: layout options, entries (one per declared control), groups (a
// vertical or horizontal run, an area), the word-wrapping entry, the per-handler layout cache and the
// declaring operations of GUILayout. Every Layout event builds the tree; its end measures it in two sweeps
// (widths, then heights) and places it; later events read the placed rectangles back in declaration order.
#include "Runtime/ScriptingAPI/GUISkinClasses.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/GuiSupportClasses.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/HashCollections.h"

namespace VexilEngine {

// The body of a window: called with the window's id.
struct WindowFunction : Transil::Delegate<void(int32_t)> {
    TRANSIL_CLASS(WindowFunction);
};

// One open scroll view's rectangles and offset; a new state is all zero.
struct ScrollViewState : Transil::Object {
    TRANSIL_CLASS(ScrollViewState);
    TRANSIL_DECLARE_FIELD(Rect, position);
    TRANSIL_DECLARE_FIELD(Rect, visibleRect);
    TRANSIL_DECLARE_FIELD(Rect, viewRect);
    TRANSIL_DECLARE_FIELD(Vector2, scrollPosition);
    TRANSIL_DECLARE_FIELD(bool, apply);
    TRANSIL_DECLARE_FIELD(bool, hasScrollTo);
    void Ctor() {}
};

// Controls at explicit positions: labels, boxes, clip groups, the current skin, the changed flag and the entry
// by which a window's function runs. The hints and scrolling statics are those every control kind draws from.
struct GUI : Transil::Object {
    TRANSIL_CLASS(GUI);
    static float scrollStepSize;
    static int32_t scrollControlID;
    static int32_t hotTextField;
    static Rect s_ToolTipRect;
    static int32_t boxHash;
    static int32_t repeatButtonHash;
    static int32_t toggleHash;
    static int32_t buttonGridHash;
    static int32_t sliderHash;
    static int32_t beginGroupHash;
    static int32_t scrollviewHash;
    static VexilEngineInternal::GenericStack* s_ScrollViewStates;
    static Transil::DateTime nextScrollStepTime;
    static int32_t scrollTroughSide;
    static GUIStyle* s_LabelStyle;
    static GUISkin* s_Skin;

    static void StaticInit();
    static void set_changed(bool value);
    // Both raise ArgumentException outside OnGUI; a null or destroyed skin gives the default skin.
    static GUISkin* get_skin();
    static void set_skin(GUISkin* value);
    // The style layout labels take: the current skin's label style (a default style named "label" while no
    // skin is loaded).
    static GUIStyle* LabelStyle();
    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    static void Box(Rect position, GUIContent* content, GUIStyle* style);
    static void BeginGroup(Rect position, GUIContent* content, GUIStyle* style);
    static void EndGroup();
    // Runs a window's function for one event in the window's layout cache and skin: in Layout its top group
    // begins (at exactly width x height with forceRect non-zero) and is laid out after the function. The skin
    // current before comes back afterwards, except when the function throws.
    static void CallWindowDelegate(WindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect, float width,
                                   float height, GUIStyle* style);
};

struct GUILayoutOption : Transil::Object {
    TRANSIL_CLASS(GUILayoutOption);
    enum Type : int32_t {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        stretchWidth = 6,
        stretchHeight = 7,
        alignStart = 8,
        alignMiddle = 9,
        alignEnd = 10,
        alignJustify = 11,
        equalSize = 12,
        spacing = 13,
    };
    TRANSIL_DECLARE_FIELD(int32_t, type);
    TRANSIL_DECLARE_FIELD(Transil::Object*, value);
    void Ctor(int32_t optionType, Transil::Object* optionValue)
    {
        type = optionType;
        value = optionValue;
    }
};
using GUILayoutOptions = Transil::Array<GUILayoutOption*>;

struct GUILayoutEntry : Transil::Object {
    TRANSIL_CLASS(GUILayoutEntry);
    TRANSIL_DECLARE_FIELD(float, minWidth);
    TRANSIL_DECLARE_FIELD(float, maxWidth);
    TRANSIL_DECLARE_FIELD(float, minHeight);
    TRANSIL_DECLARE_FIELD(float, maxHeight);
    TRANSIL_DECLARE_FIELD(Rect, rect);
    TRANSIL_DECLARE_FIELD(int32_t, stretchWidth);
    TRANSIL_DECLARE_FIELD(int32_t, stretchHeight);
    TRANSIL_DECLARE_FIELD(GUIStyle*, m_Style, .Flags(Transil::kFieldPrivate));
    static Rect kDummyRect;
    static int32_t indent;

    static void StaticInit();
    // A null style becomes GUIStyle.none.
    void Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style);
    // The style must not be null.
    void Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style, GUILayoutOptions* options);
    GUIStyle* get_style() { return m_Style; }
    void set_style(GUIStyle* value);

    // The operations that groups and word-wrapping entries replace, dispatched by class.
    RectOffset* get_margin();
    void CalcWidth();
    void CalcHeight();
    void SetHorizontal(float x, float width);
    void SetVertical(float y, float height);
    void ApplyStyleSettings(GUIStyle* style);
    void ApplyOptions(GUILayoutOptions* options);

    void EntryApplyOptions(GUILayoutOptions* options);
    void EntryApplyStyleSettings(GUIStyle* style);
};

struct GUILayoutGroup : GUILayoutEntry {
    TRANSIL_CLASS(GUILayoutGroup);
    TRANSIL_DECLARE_FIELD(Transil::List<GUILayoutEntry*>*, entries);
    TRANSIL_DECLARE_FIELD(bool, isVertical);
    TRANSIL_DECLARE_FIELD(bool, resetCoords);
    TRANSIL_DECLARE_FIELD(float, spacing);
    TRANSIL_DECLARE_FIELD(bool, sameSize);
    TRANSIL_DECLARE_FIELD(bool, isWindow);
    TRANSIL_DECLARE_FIELD(int32_t, windowID);
    TRANSIL_DECLARE_FIELD(int32_t, cursor, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, stretchableCountX, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, stretchableCountY, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, userSpecifiedWidth, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, userSpecifiedHeight, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, childMinWidth, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, childMaxWidth, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, childMinHeight, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, childMaxHeight, .Flags(Transil::kFieldPrivate));
    // Null until a side is set to non-zero or the margin is asked for (get_margin): zero meanwhile.
    TRANSIL_DECLARE_FIELD(RectOffset*, m_Margin, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Add(GUILayoutEntry* entry) { entries->Add(entry); }
    void ResetCursor() { cursor = 0; }
    // The next child; past the last one raises ArgumentException naming the cursor, the count and the event.
    GUILayoutEntry* GetNext();
    void GroupApplyOptions(GUILayoutOptions* options);
    void GroupApplyStyleSettings(GUIStyle* style);
    void GroupCalcWidth();
    void GroupCalcHeight();
    void GroupSetHorizontal(float x, float width);
    void GroupSetVertical(float y, float height);
};

// The content of a scroll view: measured unconstrained, then fitted into its frame, noting where it needs a
// scrollbar. A scrollbar style must be set before that bar is needed (a missing one raises).
struct GUIScrollGroup : GUILayoutGroup {
    TRANSIL_CLASS(GUIScrollGroup);
    TRANSIL_DECLARE_FIELD(float, calcMinWidth);
    TRANSIL_DECLARE_FIELD(float, calcMaxWidth);
    TRANSIL_DECLARE_FIELD(float, calcMinHeight);
    TRANSIL_DECLARE_FIELD(float, calcMaxHeight);
    TRANSIL_DECLARE_FIELD(float, clientWidth);
    TRANSIL_DECLARE_FIELD(float, clientHeight);
    TRANSIL_DECLARE_FIELD(bool, allowHorizontalScroll);
    TRANSIL_DECLARE_FIELD(bool, allowVerticalScroll);
    TRANSIL_DECLARE_FIELD(bool, needsHorizontalScrollbar);
    TRANSIL_DECLARE_FIELD(bool, needsVerticalScrollbar);
    TRANSIL_DECLARE_FIELD(GUIStyle*, horizontalScrollbar);
    TRANSIL_DECLARE_FIELD(GUIStyle*, verticalScrollbar);

    void Ctor();
    void ScrollCalcWidth();
    void ScrollSetHorizontal(float x, float width);
    void ScrollCalcHeight();
    void ScrollSetVertical(float y, float height);
};

// An entry whose height follows its placed width (a word-wrapping text).
struct GUIWordWrapSizer : GUILayoutEntry {
    TRANSIL_CLASS(GUIWordWrapSizer);
    TRANSIL_DECLARE_FIELD(GUIContent*, content);
    TRANSIL_DECLARE_FIELD(float, forcedMinHeight);
    TRANSIL_DECLARE_FIELD(float, forcedMaxHeight);
    void Ctor(GUIStyle* style, GUIContent* source, GUILayoutOptions* options);
    void SizerCalcWidth();
    void SizerCalcHeight();
};

struct GUILayoutUtility : Transil::Object {
    TRANSIL_CLASS(GUILayoutUtility);

    struct LayoutCache : Transil::Object {
        TRANSIL_CLASS(LayoutCache);
        TRANSIL_DECLARE_FIELD(GUILayoutGroup*, topLevel);
        TRANSIL_DECLARE_FIELD(VexilEngineInternal::GenericStack*, layoutGroups);
        TRANSIL_DECLARE_FIELD(GUILayoutGroup*, windows);
        void Ctor();
    };
    using CacheMap = Transil::Dictionary<int32_t, LayoutCache*>;

    static CacheMap* storedLayouts;
    static CacheMap* storedWindows;
    static LayoutCache* current;
    static Rect kDummyRect;
    static GUIStyle* s_SpaceStyle;

    static void StaticInit();
    static LayoutCache* SelectIDList(int32_t instanceID, bool isWindow);
    static void Begin(int32_t instanceID);
    static void BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options);
    static void Layout();
    static void LayoutFromEditorWindow();
    static void LayoutFreeGroup(GUILayoutGroup* group);
    static void LayoutSingleGroup(GUILayoutGroup* group);
    static Rect GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static Rect GetRectOfSize(float width, float height, GUIStyle* style, GUILayoutOptions* options);
    static GUIStyle* get_spaceStyle();
    static GUILayoutGroup* BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options,
                                            Transil::TypeObject* layoutType);
    static void EndLayoutGroup();
    static GUILayoutGroup* BeginLayoutArea(GUIStyle* style, Transil::TypeObject* layoutType);
    static GUILayoutGroup* CreateGUILayoutGroupInstanceOfType(Transil::TypeObject* layoutType);
};

struct GUILayout : Transil::Object {
    TRANSIL_CLASS(GUILayout);
    static GUILayoutOption* Width(float width);
    static GUILayoutOption* Height(float height);
    static void Label(Transil::String* text, GUILayoutOptions* options);
    static void DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static void Space(float pixels);
    static void BeginVertical(GUILayoutOptions* options);
    static void BeginVerticalStyled(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static void EndVertical();
    static void BeginArea(Rect screenRect);
    static void BeginAreaStyled(Rect screenRect, GUIContent* content, GUIStyle* style);
    static void EndArea();
};

}  // namespace VexilEngine
