/*
 * Carries a GUI style and its parts through serialization with one templated walk per type.
 * GUIStyle::Transfer visits the members in stored order and passes its states and offsets on to
 * their own Transfer; texture and font references, colours and the content offset go through small
 * wrappers that supply a type name and a walk. The transfer kind decides whether a visit writes,
 * reads, declares or remaps the member. The walks are defined here, so each kind has to be
 * instantiated at the end. TransferNamedRectOffset reads a single offset from a node that is
 * already entered.
 */
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

namespace {

// The stored forms of the members whose engine types have no field walk of their own. Each wraps the
// member by reference, so the walk reads and writes the member itself.

// "PPtr<Texture2D>" / "PPtr<Font>": int32 m_FileID, SInt64 m_PathID through the kind's reference visit.
template <const char* (*kTypeString)()>
struct StyleReference {
    // Binds to the owner's instance ID, so an ID that a read or a remap produces lands in the
    // style; a copy here would lose it.
    SInt32& instanceID;
    static const char* GetTypeString() { return kTypeString(); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(instanceID);
    }
};
const char* Texture2DReferenceType() { return "PPtr<Texture2D>"; }
const char* FontReferenceType() { return "PPtr<Font>"; }

// "ColorRGBA" of four floats.
struct StyleColor {
    ColorRGBAf& color;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(color.r, "r");
        transfer.Transfer(color.g, "g");
        transfer.Transfer(color.b, "b");
        transfer.Transfer(color.a, "a");
    }
};

// "Vector2f" of two floats.
struct StyleVector2 {
    Vector2f& value;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
    }
};

// The type tree marks vector-like nodes so tools show them as vectors.
constexpr UInt32 kVectorNodeMetaFlag = 0x200000;

}  // namespace

// Members missing from this list take the defaults of their own declarations: opaque black text,
// zero insets, zero clip offset.
GUIStyle::GUIStyle()
    : m_Font(0),
      m_FontSize(0),
      m_FontStyle(0),
      m_Alignment(0),
      m_WordWrap(false),
      m_RichText(true),
      m_TextClipping(0),
      m_ImagePosition(0),
      m_ContentOffset(0.0f, 0.0f),
      m_FixedWidth(0.0f),
      m_FixedHeight(0.0f),
      m_StretchWidth(true),
      m_StretchHeight(false)
{
}

template <class TransferFunction>
void RectOffset::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(left, "m_Left");
    transfer.Transfer(right, "m_Right");
    transfer.Transfer(top, "m_Top");
    transfer.Transfer(bottom, "m_Bottom");
}

template <class TransferFunction>
void GUIStyleState::Transfer(TransferFunction& transfer)
{
    StyleReference<Texture2DReferenceType> backgroundReference{background};
    transfer.Transfer(backgroundReference, "m_Background");
    StyleColor color{textColor};
    transfer.Transfer(color, "m_TextColor");
}

// The order of these calls is the binary layout, because plain binary reads go by position;
// moving, adding or dropping one changes the stored bytes.
template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    // The string walk aligns after its characters; the explicit alignment is what the stored tree records
    // for the name (it adds nothing to the bytes).
    transfer.Transfer(m_Name, "m_Name");
    transfer.AlignTo4();
    transfer.Transfer(m_Normal, "m_Normal");
    transfer.Transfer(m_Hover, "m_Hover");
    transfer.Transfer(m_Active, "m_Active");
    transfer.Transfer(m_Focused, "m_Focused");
    transfer.Transfer(m_OnNormal, "m_OnNormal");
    transfer.Transfer(m_OnHover, "m_OnHover");
    transfer.Transfer(m_OnActive, "m_OnActive");
    transfer.Transfer(m_OnFocused, "m_OnFocused");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    StyleReference<FontReferenceType> fontReference{m_Font};
    transfer.Transfer(fontReference, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    // Two bools leave the stream 2 bytes past a multiple of 4. With an empty name that is 318, so
    // 2 bytes of padding bring m_TextClipping to 320.
    transfer.AlignTo4();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    StyleVector2 contentOffset{m_ContentOffset};
    transfer.Transfer(contentOffset, "m_ContentOffset", kVectorNodeMetaFlag);
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    // Pads the end after the last two bools, from 346 to 348 bytes for an empty name, so whatever
    // follows the style starts on a multiple of 4.
    transfer.AlignTo4();
}

void TransferNamedRectOffset(CheckedReadTransfer& transfer, RectOffset& offset, const char* name)
{
    // Nothing was entered when the child is absent, so this return must come before LeaveField,
    // which pairs with a successful entry.
    if (transfer.EnterField(name, RectOffset::GetTypeString(), nullptr, true) == CheckedReadTransfer::kFieldAbsent)
        return;
    offset.Transfer(transfer);
    transfer.LeaveField();
}

// The last line has no semicolon since each use supplies it. A new transfer kind needs its own use
// below, or calls to these walks from other sources fail to link.
#define VEXIL_INSTANTIATE_STYLE_WALKS(Kind)             \
    template void RectOffset::Transfer<Kind>(Kind&);    \
    template void GUIStyleState::Transfer<Kind>(Kind&); \
    template void GUIStyle::Transfer<Kind>(Kind&)
VEXIL_INSTANTIATE_STYLE_WALKS(BinaryWriteTransfer);
VEXIL_INSTANTIATE_STYLE_WALKS(BinaryReadTransfer);
VEXIL_INSTANTIATE_STYLE_WALKS(SwappedBinaryReadTransfer);
VEXIL_INSTANTIATE_STYLE_WALKS(CheckedReadTransfer);
VEXIL_INSTANTIATE_STYLE_WALKS(TypeTreeTransfer);
VEXIL_INSTANTIATE_STYLE_WALKS(PPtrRemapTransfer);
#undef VEXIL_INSTANTIATE_STYLE_WALKS
