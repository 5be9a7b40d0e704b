/*
 * Carries notifications through static events: a raiser calls one of the ON_ functions, which
 * forwards its arguments unchanged to whatever handlers are subscribed at that moment. For the
 * pre-render event, control runs from a component's OnPreRender through the hub to the
 * subscribers. The events and the scheduled-object list are static, so they are shared by all
 * instances and outlive any one component. The curve layout is separate from the hub: it works on
 * the vertices a text already holds, so the text has to be laid out before DrawMesh is called.
 */
#pragma once
// The text's companions: the event hub (of which only the pre-render event is raised, by the update manager on
// a camera), the comparison and conversion helpers, the empty sprite asset, and the component that bends an
// already laid-out text along two curves.
#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"

#include "Platform/Transil/Delegate.h"

namespace SdfText {
enum class Compute_DistanceTransform_EventTypes : int32_t { Processing = 0, Completed = 1 };
// Declared ahead because the first delegate below takes a pointer to it, while the full type can
// only follow once the handler namespace is closed.
struct Compute_DT_EventArgs;
}  // namespace SdfText

// The handler types live outside the text's namespace.
namespace SdfTextHandlers {

struct COMPUTE_DT_EVENT_HANDLER : Transil::Delegate<void(Transil::Object*, SdfText::Compute_DT_EventArgs*)> {
    TRANSIL_CLASS(COMPUTE_DT_EVENT_HANDLER);
};
struct MaterialProperty_Event_Handler : Transil::Delegate<void(bool, VexilEngine::Material*)> {
    TRANSIL_CLASS(MaterialProperty_Event_Handler);
};
struct FontProperty_Event_Handler : Transil::Delegate<void(bool, SdfText::SdfTextMeshFont*)> {
    TRANSIL_CLASS(FontProperty_Event_Handler);
};
struct SdfTextMeshProperty_Event_Handler : Transil::Delegate<void(bool, SdfText::SdfTextMesh*)> {
    TRANSIL_CLASS(SdfTextMeshProperty_Event_Handler);
};
// Takes, in this order, the sending object, the current material and the next one. The two
// materials have the same type, so swapping them still compiles.
struct DragAndDrop_Event_Handler
    : Transil::Delegate<void(VexilEngine::GameObject*, VexilEngine::Material*, VexilEngine::Material*)> {
    TRANSIL_CLASS(DragAndDrop_Event_Handler);
};
struct OnPreRenderObject_Event_Handler : Transil::Delegate<void()> {
    TRANSIL_CLASS(OnPreRenderObject_Event_Handler);
};

}  // namespace SdfTextHandlers

namespace SdfText {

// One argument type serves two kinds of notification: a progress value or an array of colours.
// Each constructor fills one payload and leaves the other field alone, so a handler has to know
// which payload goes with the EventType it receives.
struct Compute_DT_EventArgs : Transil::Object {
    TRANSIL_CLASS(Compute_DT_EventArgs);
    TRANSIL_DECLARE_FIELD(Compute_DistanceTransform_EventTypes, EventType);
    TRANSIL_DECLARE_FIELD(float, ProgressPercentage);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Color>*, Colors);
    // Stores the progress as given, without clamping or scaling, and does not touch Colors.
    void CtorProgress(Compute_DistanceTransform_EventTypes type, float progress)
    {
        EventType = type;
        ProgressPercentage = progress;
    }
    // Keeps the array pointer itself, not a copy, so a later change to the array's elements is
    // visible to handlers that read it through these arguments.
    void CtorColors(Compute_DistanceTransform_EventTypes type, Transil::Array<VexilEngine::Color>* colors)
    {
        EventType = type;
        Colors = colors;
    }
};

// A handler stays subscribed until it is removed, whatever happens to the object that added it, so
// a subscriber has to unsubscribe before it goes away.
struct SdfText_EventManager : Transil::Object {
    TRANSIL_CLASS(SdfText_EventManager);
    // These are declarations, so each event also needs one definition in a source file; an event
    // added here without one fails at link time when it is used.
    static Transil::Event<SdfTextHandlers::COMPUTE_DT_EVENT_HANDLER> COMPUTE_DT_EVENT;
    static Transil::Event<SdfTextHandlers::MaterialProperty_Event_Handler> MATERIAL_PROPERTY_EVENT;
    static Transil::Event<SdfTextHandlers::FontProperty_Event_Handler> FONT_PROPERTY_EVENT;
    static Transil::Event<SdfTextHandlers::SdfTextMeshProperty_Event_Handler> SDFTEXTMESH_PROPERTY_EVENT;
    static Transil::Event<SdfTextHandlers::DragAndDrop_Event_Handler> DRAG_AND_DROP_MATERIAL_EVENT;
    static Transil::Event<SdfTextHandlers::OnPreRenderObject_Event_Handler> OnPreRenderObject_Event;

    // Adding does not look for duplicates: a handler added twice runs twice per raise.
    static void add_OnPreRenderObject_Event(SdfTextHandlers::OnPreRenderObject_Event_Handler* handler)
    {
        OnPreRenderObject_Event += handler;
    }
    // Takes off one registration per call, so a handler added twice needs two removals.
    static void remove_OnPreRenderObject_Event(SdfTextHandlers::OnPreRenderObject_Event_Handler* handler)
    {
        OnPreRenderObject_Event -= handler;
    }
    static void ON_COMPUTE_DT_EVENT(Transil::Object* sender, Compute_DT_EventArgs* e)
    {
        COMPUTE_DT_EVENT.Raise(sender, e);
    }
    static void ON_MATERIAL_PROPERTY_CHANGED(bool isChanged, VexilEngine::Material* mat)
    {
        MATERIAL_PROPERTY_EVENT.Raise(isChanged, mat);
    }
    static void ON_FONT_PROPERTY_CHANGED(bool isChanged, SdfTextMeshFont* font)
    {
        FONT_PROPERTY_EVENT.Raise(isChanged, font);
    }
    static void ON_SDFTEXTMESH_PROPERTY_CHANGED(bool isChanged, SdfTextMesh* obj)
    {
        SDFTEXTMESH_PROPERTY_EVENT.Raise(isChanged, obj);
    }
    static void ON_DRAG_AND_DROP_MATERIAL_CHANGED(VexilEngine::GameObject* sender, VexilEngine::Material* current,
                                                  VexilEngine::Material* next)
    {
        DRAG_AND_DROP_MATERIAL_EVENT.Raise(sender, current, next);
    }
    static void ON_PRE_RENDER_OBJECT_CHANGED() { OnPreRenderObject_Event.Raise(); }
};

using TextMeshList = Transil::List<SdfTextMesh*>;

// Each OnPreRender call raises the event once, so with two of these components active every
// subscriber would run once for each of them.
struct SdfText_UpdateManager : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SdfText_UpdateManager);
    // Belongs to the class, not to a component, and may contain null entries, since scheduling
    // null appends it too.
    static TextMeshList* m_objectList;
    // Appends (duplicates allowed); nothing reads the list.
    static void ScheduleObjectForUpdate(SdfTextMesh* obj);
    void Awake() {}
    void OnPreRender() { SdfText_EventManager::ON_PRE_RENDER_OBJECT_CHANGED(); }
};

struct SdfText_ExtensionMethods : Transil::Object {
    TRANSIL_CLASS(SdfText_ExtensionMethods);
    // The characters before the first 0 (an array without one raises IndexOutOfRangeException).
    static Transil::String* ArrayToString(Transil::Array<char16_t>* chars);
    // Alpha counts here but not in CompareRGB32: {1, 2, 3, 4} and {1, 2, 3, 9} differ here and are
    // equal there.
    static bool Compare32(VexilEngine::Color32 a, VexilEngine::Color32 b);
    static bool CompareRGB32(VexilEngine::Color32 a, VexilEngine::Color32 b);
    static bool Compare(VexilEngine::Color a, VexilEngine::Color b);
    static bool CompareRGB(VexilEngine::Color a, VexilEngine::Color b);
    // Each component times the accuracy, truncated toward zero, equal.
    static bool CompareVector(VexilEngine::Vector3 v1, VexilEngine::Vector3 v2, int32_t accuracy);
    static bool CompareQuaternion(VexilEngine::Quaternion q1, VexilEngine::Quaternion q2, int32_t accuracy);
};

using SpriteList = Transil::List<VexilEngine::Sprite*>;

// The methods have empty bodies, so enabling the asset or calling LoadSprites or AddSprites leaves
// all three fields as they were.
struct SpriteAsset : VexilEngine::ScriptableObject {
    TRANSIL_CLASS(SpriteAsset);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, spriteSheet);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, material);
    TRANSIL_DECLARE_FIELD(SpriteList*, sprites);
    void OnEnable() {}
    void LoadSprites() {}
    void AddSprites(Transil::String* /*path*/) {}
};

struct SdfText_AdvancedLayout : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SdfText_AdvancedLayout);
    TRANSIL_DECLARE_FIELD(bool, m_isEnabled, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, isRedrawRequired, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, TranslationCurve);
    // Without a curve every character's scale is 0, which shrinks each quad to a point.
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, ScaleCurve);
    TRANSIL_DECLARE_FIELD(SdfTextMesh*, m_sdfTextMeshComponent, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Renderer*, m_renderer, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::MeshFilter*, m_meshFilter, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_sharedMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, m_mesh, .Flags(Transil::kFieldPrivate));
    // Set this to have the next Update act on a change; Update clears it again and also switches
    // off word wrapping on the text.
    TRANSIL_DECLARE_FIELD(bool, propertiesChanged);

    // Turns the component on for a new instance, where a zeroed field would read as false.
    void Ctor() { m_isEnabled = true; }
    bool get_isEnabled() { return m_isEnabled; }
    void Awake();
    void OnDestroy();
    void Update();
    // Re-spaces the last layout's characters by the scale curve and bends them along the translation curve.
    void DrawMesh();
};

}  // namespace SdfText

TRANSIL_DECLARE_ENUM(SdfText::Compute_DistanceTransform_EventTypes);
