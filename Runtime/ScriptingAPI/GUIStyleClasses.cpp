/*
 * Puts script classes over the engine's native style record and registers their fields and methods
 * with the script runtime. A GUIStyle makes its record in its constructor and reads and writes it
 * through m_Ptr; the getters for the normal state, margin and padding wrap the address of that
 * part of the record, so a change made through the wrapper lands in the style itself. Those
 * wrappers are made on first use and cached in the style. Whether m_SourceStyle is set decides who
 * frees a part, and measuring and drawing hand the record to internal calls.
 */
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/Internal/OwnedNativeValue.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"

#include <cmath>
#include <string>

namespace VexilEngine {

using Transil::String;

namespace {

// A raw address means nothing in another run of the program, so the pointer is never written out
// with the object.
constexpr uint32_t kNativePointer = Transil::kFieldPrivate | Transil::kFieldNotSerialized;

[[noreturn]] void RaiseGetRef() { Transil::Raise<Transil::NullReferenceException>("GetRef"); }

// The cast is unchecked: T has to be the native type that the pointer was made or wrapped as. A
// null pointer becomes a script exception that calling scripts can catch.
template <class T>
T& NativePart(void* pointer)
{
    if (pointer == nullptr)
        RaiseGetRef();
    return *static_cast<T*>(pointer);
}

// A wrapper of a part of a style: no finalizer of its own (the style frees the part), and the style kept
// alive through m_SourceStyle for as long as the wrapper is reachable.
template <class Wrapper>
Wrapper* WrapStylePart(GUIStyle* sourceStyle, void* source)
{
    // New runs the default constructor, so at this point the wrapper owns a native value that has
    // to be released below.
    Wrapper* wrapper = Transil::New<Wrapper>();
    Transil::Heap::RegisterFinalizer(wrapper, nullptr, nullptr);
    // The constructor made a part of its own: drop it in favour of the style's.
    wrapper->Finalize();
    // Set only after Finalize has run: with a source style in place Finalize returns early, and
    // the value made by the constructor would leak.
    wrapper->m_SourceStyle = sourceStyle;
    // This address lies inside the style's record. It was not allocated by itself and must never
    // be freed through the wrapper.
    wrapper->m_Ptr = source;
    return wrapper;
}

// A style and the wrappers of its parts point at each other (a wrapper keeps its style alive), and an ordered
// finalizer never runs for an object on such a cycle: the style would never be freed. The wrappers have no
// finalizer and the style's touches nothing but its own record, so the style's runs unordered.
void FinalizeGUIStyleUnordered(void* block, void*) { static_cast<GUIStyle*>(block)->Finalize(); }

}  // namespace

// ---- RectOffset ----

TRANSIL_DEFINE_CLASS(RectOffset, "VexilEngine", "RectOffset", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Ptr).Flags(kNativePointer);
    TRANSIL_FIELD(m_SourceStyle).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorValues);
    b.Finalizer<&RectOffset::Finalize>();
    TRANSIL_METHOD(get_left);
    TRANSIL_METHOD(set_left);
    TRANSIL_METHOD(get_right);
    TRANSIL_METHOD(set_right);
    TRANSIL_METHOD(get_top);
    TRANSIL_METHOD(set_top);
    TRANSIL_METHOD(get_bottom);
    TRANSIL_METHOD(set_bottom);
    TRANSIL_METHOD(get_horizontal);
    TRANSIL_METHOD(get_vertical);
    TRANSIL_METHOD(Remove);
    TRANSIL_METHOD(ToString);
}

void RectOffset::Ctor() { MakeOwnedNativeValue<::RectOffset>(m_Ptr); }
void RectOffset::CtorValues(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    // Ctor comes first because it makes the record that the assignment then fills through m_Ptr.
    Ctor();
    *static_cast<::RectOffset*>(m_Ptr) = ::RectOffset{left, right, top, bottom};
}
void RectOffset::Finalize()
{
    // A wrapped offset is a piece of the style's record, so freeing it here would hand the heap an
    // address in the middle of another allocation.
    if (m_SourceStyle != nullptr)
        return;
    FreeOwnedNativeValue<::RectOffset>(m_Ptr);
}
RectOffset* RectOffset::Wrap(GUIStyle* sourceStyle, void* source)
{
    return WrapStylePart<RectOffset>(sourceStyle, source);
}
// The accessors work on the record directly. On an offset obtained from get_margin or get_padding,
// a setter therefore changes the style at once, with nothing to write back.
int32_t RectOffset::get_left() { return NativePart<::RectOffset>(m_Ptr).left; }
void RectOffset::set_left(int32_t value) { NativePart<::RectOffset>(m_Ptr).left = value; }
int32_t RectOffset::get_right() { return NativePart<::RectOffset>(m_Ptr).right; }
void RectOffset::set_right(int32_t value) { NativePart<::RectOffset>(m_Ptr).right = value; }
int32_t RectOffset::get_top() { return NativePart<::RectOffset>(m_Ptr).top; }
void RectOffset::set_top(int32_t value) { NativePart<::RectOffset>(m_Ptr).top = value; }
int32_t RectOffset::get_bottom() { return NativePart<::RectOffset>(m_Ptr).bottom; }
void RectOffset::set_bottom(int32_t value) { NativePart<::RectOffset>(m_Ptr).bottom = value; }
int32_t RectOffset::get_horizontal()
{
    const ::RectOffset& offset = NativePart<::RectOffset>(m_Ptr);
    return offset.left + offset.right;
}
int32_t RectOffset::get_vertical()
{
    const ::RectOffset& offset = NativePart<::RectOffset>(m_Ptr);
    return offset.top + offset.bottom;
}
// Moves the origin by left and top and shrinks the size by both sides. With l 4, r 6, t 2, b 3 the
// rectangle (10, 20, 100, 50) becomes (14, 22, 90, 45). Sizes are not clamped: a width of 8 gives
// -2.
Rect RectOffset::Remove(Rect rect)
{
    const ::RectOffset& offset = NativePart<::RectOffset>(m_Ptr);
    Rect result;
    result.m_XMin = rect.m_XMin + float(offset.left);
    result.m_YMin = rect.m_YMin + float(offset.top);
    result.m_Width = rect.m_Width - float(offset.left + offset.right);
    result.m_Height = rect.m_Height - float(offset.top + offset.bottom);
    return result;
}
String* RectOffset::ToString()
{
    const ::RectOffset& offset = NativePart<::RectOffset>(m_Ptr);
    // Prints in the argument order of CtorValues: the values 1, 2, 3, 4 read "RectOffset (l:1 r:2
    // t:3 b:4)".
    const std::string text = "RectOffset (l:" + std::to_string(offset.left) + " r:" + std::to_string(offset.right) +
                             " t:" + std::to_string(offset.top) + " b:" + std::to_string(offset.bottom) + ")";
    return String::New(text);
}

// ---- GUIStyleState ----

TRANSIL_DEFINE_CLASS(GUIStyleState, "VexilEngine", "GUIStyleState", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Ptr).Flags(kNativePointer);
    TRANSIL_FIELD(m_SourceStyle).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_FIELD(m_Background).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&GUIStyleState::Finalize>();
    TRANSIL_METHOD(get_background);
    TRANSIL_METHOD(GetBackgroundInternal).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(set_background);
    TRANSIL_METHOD(get_textColor);
    TRANSIL_METHOD(set_textColor);
}

void GUIStyleState::Ctor() { MakeOwnedNativeValue<::GUIStyleState>(m_Ptr); }
void GUIStyleState::Finalize()
{
    // A wrapped state belongs to the style's record and goes away with it; only a state made by
    // Ctor is freed here.
    if (m_SourceStyle != nullptr)
        return;
    FreeOwnedNativeValue<::GUIStyleState>(m_Ptr);
}
GUIStyleState* GUIStyleState::Wrap(GUIStyle* sourceStyle, void* source)
{
    GUIStyleState* state = WrapStylePart<GUIStyleState>(sourceStyle, source);
    // The record knows its background only by instance ID, so the wrapper looks up the texture
    // object now and holds a reference to it.
    state->m_Background = GetBackgroundInternal(source);
    return state;
}
Texture2D* GUIStyleState::get_background()
{
    // Called only for its null check: the result is dropped, but a state without a record raises
    // here before the null pointer can reach the internal call.
    NativePart<::GUIStyleState>(m_Ptr);
    // Looked up on every read, so a background changed in the record by another route shows up
    // here in place of the remembered one.
    m_Background = GetBackgroundInternal(m_Ptr);
    return m_Background;
}
Texture2D* GUIStyleState::GetBackgroundInternal(void* state)
{
    return VEXIL_INTERNAL_CALL(GUIStyleState_GetBackgroundInternal)(state);
}
void GUIStyleState::set_background(Texture2D* value)
{
    // Instance ID 0 stands for no background. The record is written before m_Background, so if the
    // null check raises, the remembered texture stays as it was.
    NativePart<::GUIStyleState>(m_Ptr).background = value != nullptr ? value->GetInstanceID() : 0;
    m_Background = value;
}
// Returns a copy of the four components; changing it has no effect on the state until it is passed
// to set_textColor.
Color GUIStyleState::get_textColor()
{
    const ColorRGBAf& color = NativePart<::GUIStyleState>(m_Ptr).textColor;
    return Color{color.r, color.g, color.b, color.a};
}
void GUIStyleState::set_textColor(Color value)
{
    NativePart<::GUIStyleState>(m_Ptr).textColor = ColorRGBAf(value.r, value.g, value.b, value.a);
}

// ---- GUIStyle ----

bool GUIStyle::showKeyboardFocus;
GUIStyle* GUIStyle::s_None;

TRANSIL_DEFINE_CLASS(GUIStyle, "VexilEngine", "GUIStyle", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Ptr).Flags(kNativePointer);
    // The wrappers hold nothing that the record lacks and can be made again from it, so they stay
    // out of serialization.
    constexpr uint32_t kCache = Transil::kFieldPrivate | Transil::kFieldNotSerialized;
    TRANSIL_FIELD(m_Normal).Flags(kCache);
    TRANSIL_FIELD(m_Hover).Flags(kCache);
    TRANSIL_FIELD(m_Active).Flags(kCache);
    TRANSIL_FIELD(m_Focused).Flags(kCache);
    TRANSIL_FIELD(m_OnNormal).Flags(kCache);
    TRANSIL_FIELD(m_OnHover).Flags(kCache);
    TRANSIL_FIELD(m_OnActive).Flags(kCache);
    TRANSIL_FIELD(m_OnFocused).Flags(kCache);
    TRANSIL_FIELD(m_Border).Flags(kCache);
    TRANSIL_FIELD(m_Padding).Flags(kCache);
    TRANSIL_FIELD(m_Margin).Flags(kCache);
    TRANSIL_FIELD(m_Overflow).Flags(kCache);
    TRANSIL_FIELD(m_FontInternal).Flags(kCache);
    TRANSIL_STATIC_FIELD(showKeyboardFocus).Flags(Transil::kFieldStatic);
    TRANSIL_STATIC_FIELD(s_None).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    b.StaticConstructor(&GUIStyle::StaticInit);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorCopy);
    b.Finalizer<&GUIStyle::Finalize>();
    TRANSIL_METHOD(InternalOnAfterDeserialize);
    TRANSIL_METHOD(get_none);
    TRANSIL_METHOD(get_name);
    TRANSIL_METHOD(set_name);
    TRANSIL_METHOD(get_normal);
    TRANSIL_METHOD(get_margin);
    TRANSIL_METHOD(get_padding);
    TRANSIL_METHOD(get_imagePosition);
    TRANSIL_METHOD(get_wordWrap);
    TRANSIL_METHOD(get_fixedWidth);
    TRANSIL_METHOD(get_fixedHeight);
    TRANSIL_METHOD(get_stretchWidth);
    TRANSIL_METHOD(set_stretchWidth);
    TRANSIL_METHOD(get_stretchHeight);
    TRANSIL_METHOD(set_stretchHeight);
    TRANSIL_METHOD(get_lineHeight);
    TRANSIL_METHOD(get_isHeightDependantOnWidth);
    TRANSIL_METHOD(CalcSize);
    TRANSIL_METHOD(Draw);
    TRANSIL_METHOD(CalcHeight);
    TRANSIL_METHOD(CalcMinMaxWidth);
    TRANSIL_METHOD(GetCursorPixelPosition);
    TRANSIL_METHOD(SetDefaultFont);
    TRANSIL_METHOD(ToString);
}

// Static storage starts out as false, so the flag reads true only once the static constructor has
// run. s_None is left for get_none to make.
void GUIStyle::StaticInit() { showKeyboardFocus = true; }
void GUIStyle::Ctor()
{
    MakeOwnedNativeValue<::GUIStyle>(m_Ptr);
    // Done per object inside the constructor, so copies and the shared empty style get the
    // unordered finalizer too: CtorCopy and New both come through here.
    Transil::Heap::RegisterFinalizer(this, &FinalizeGUIStyleUnordered, nullptr, true);
}
// Copies the record by value but not the cached wrappers. The copy makes its own on demand, so its
// margin can be changed without touching the margin of the other style.
void GUIStyle::CtorCopy(GUIStyle* other)
{
    Ctor();
    // By now the new style has a record and a finalizer, so when a null source raises, the
    // half-built object is still cleaned up by the collector.
    if (other == nullptr)
        Transil::ThrowNullReference();
    *static_cast<::GUIStyle*>(m_Ptr) = other->Native();
}
void GUIStyle::Finalize() { FreeOwnedNativeValue<::GUIStyle>(m_Ptr); }
::GUIStyle& GUIStyle::Native() { return NativePart<::GUIStyle>(m_Ptr); }

// Every caller gets the same object, made on first use, so a change made through it is seen by all
// the others.
GUIStyle* GUIStyle::get_none()
{
    if (s_None == nullptr)
        s_None = Transil::New<GUIStyle>();
    return s_None;
}
String* GUIStyle::get_name()
{
    const LabeledString& name = Native().m_Name;
    // Built from data and size, so the name's length does not depend on a terminating zero.
    return String::New(std::string_view(name.data(), name.size()));
}
void GUIStyle::set_name(String* value)
{
    // A null name is stored as an empty one.
    const std::string text = value != nullptr ? String::ToUtf8(value) : std::string();
    Native().m_Name.assign(text.data(), text.size());
}
// Repeated calls return the same wrapper. It remembers the address of m_Normal, so the record must
// stay where it is for as long as the wrapper is cached. A style without a record raises before
// anything is cached.
GUIStyleState* GUIStyle::get_normal()
{
    if (m_Normal == nullptr)
        m_Normal = GUIStyleState::Wrap(this, &Native().m_Normal);
    return m_Normal;
}
// Works like get_normal: the wrapper points at m_Margin in the record, and later calls reuse it.
RectOffset* GUIStyle::get_margin()
{
    if (m_Margin == nullptr)
        m_Margin = RectOffset::Wrap(this, &Native().m_Margin);
    return m_Margin;
}
RectOffset* GUIStyle::get_padding()
{
    if (m_Padding == nullptr)
        m_Padding = RectOffset::Wrap(this, &Native().m_Padding);
    return m_Padding;
}
// Converts the stored integer without a range check, so the enumerators have to keep the numbers
// that the native record uses.
ImagePosition GUIStyle::get_imagePosition() { return ImagePosition(Native().m_ImagePosition); }
bool GUIStyle::get_wordWrap() { return Native().m_WordWrap; }
float GUIStyle::get_fixedWidth() { return Native().m_FixedWidth; }
float GUIStyle::get_fixedHeight() { return Native().m_FixedHeight; }
bool GUIStyle::get_stretchWidth() { return Native().m_StretchWidth; }
void GUIStyle::set_stretchWidth(bool value) { Native().m_StretchWidth = value; }
bool GUIStyle::get_stretchHeight() { return Native().m_StretchHeight; }
void GUIStyle::set_stretchHeight(bool value) { Native().m_StretchHeight = value; }
// A measured height of 15.4 gives 15, and 15.5 gives 16.
float GUIStyle::get_lineHeight() { return std::round(VEXIL_INTERNAL_CALL(GUIStyle_Internal_GetLineHeight)(&Native())); }
bool GUIStyle::get_isHeightDependantOnWidth()
{
    const ::GUIStyle& style = Native();
    // Height follows width only when text can wrap onto more lines. A fixed height of 20 settles
    // the matter whatever the width, and an image-only style shows no text to wrap.
    return style.m_FixedHeight == 0.0f && style.m_WordWrap &&
           style.m_ImagePosition != int32_t(ImagePosition::ImageOnly);
}
void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    // Null content is logged and nothing is drawn; the check comes before Native, so the call
    // returns quietly even on a style without a record.
    if (content == nullptr) {
        Debug::LogError(String::New("Style.Draw may not be called with GUIContent that is null."));
        return;
    }
    VEXIL_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_Draw2)(&Native(), &position, content, controlID, on ? 1 : 0);
}
Vector2 GUIStyle::CalcSize(GUIContent* content)
{
    // The internal call writes its result through the pointer; the zeros are what the caller gets
    // if it writes nothing.
    Vector2 size{0.0f, 0.0f};
    VEXIL_INTERNAL_CALL(GUIStyle_Internal_CalcSize)(&Native(), content, &size);
    return size;
}
float GUIStyle::CalcHeight(GUIContent* content, float width)
{
    return VEXIL_INTERNAL_CALL(GUIStyle_Internal_CalcHeight)(&Native(), content, width);
}
void GUIStyle::CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth)
{
    // One call fills both results, writing straight into the caller's variables.
    VEXIL_INTERNAL_CALL(GUIStyle_Internal_CalcMinMaxWidth)(&Native(), content, &minWidth, &maxWidth);
}
Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex)
{
    Vector2 result{0.0f, 0.0f};
    VEXIL_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition)
    (&Native(), &position, content, cursorStringIndex, &result);
    return result;
}
// Acts on no particular style and so needs no record.
void GUIStyle::SetDefaultFont(Font* font) { VEXIL_INTERNAL_CALL(GUIStyle_SetDefaultFont)(font); }
String* GUIStyle::ToString()
{
    const LabeledString& name = Native().m_Name;
    // A style named box prints as GUIStyle 'box'.
    return String::New("GUIStyle '" + std::string(name.data(), name.size()) + "'");
}

}  // namespace VexilEngine

// These names and numbers repeat the C++ enum in the header; a new value has to be added in both
// places.
TRANSIL_DEFINE_ENUM(VexilEngine::ImagePosition, "VexilEngine", "ImagePosition", "VexilEngine")
{
    b.Value("ImageLeft", 0);
    b.Value("ImageAbove", 1);
    b.Value("ImageOnly", 2);
    b.Value("TextOnly", 3);
}
