/*
 * Keeps an asset's text and path as counted byte strings and streams them after the inherited
 * name. Setting the text goes through two virtual steps that end in a plain copy, so a derived
 * class can add work at either one.
 */
#include "Runtime/Transil/TextAsset.h"

#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

#include <type_traits>

namespace {
// The script text is bytes that may hold zeros; 0x4000000 marks it so for tools.
constexpr UInt32 kScriptTextMetaFlags = 0x4000001;
constexpr UInt32 kPathNameMetaFlags = 1;
}  // namespace

TextAsset::TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

TextAsset::~TextAsset() = default;

bool TextAsset::SetScriptText(const std::string& text)
{
    AssignScript(text);
    return true;
}

bool TextAsset::SetScriptTextAndProcess(const std::string& text) { return SetScriptText(text); }

const std::string& TextAsset::GetScriptClassName() const
{
    // Static because the caller gets a reference, which would dangle if it named a local string.
    static const std::string kEmpty;
    return kEmpty;
}

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The remap kind rewrites object references, and two strings hold none.
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
        return;  // no references
    } else {
        transfer.Transfer(m_Script, "m_Script", kScriptTextMetaFlags);
        transfer.Transfer(m_PathName, "m_PathName", kPathNameMetaFlags);
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TextAsset, 49, false)
VEXIL_INSTANTIATE_TRANSFERS(TextAsset)
