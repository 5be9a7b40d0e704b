#include "Runtime/Platform/iOS/ImportString.h"

#include "Platform/iOS/Pasteboard.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/PathUtilities.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {
const char* const kImportPasteboardName = "QdehmPbtmnzMrgxwzxjcr";
}

extern "C" char* _importString()
{
    const std::string library = GetLibraryPath();
    if (library.empty())
        return nullptr;
    std::unique_ptr<iOS::Pasteboard> board =
        iOS::Pasteboard::WithName(JoinPath(library, "pasteboards"), kImportPasteboardName, true);
    if (board == nullptr)
        return nullptr;
    board->SetPersistent(true);
    // The stand-in answers only text within its size limit that is valid UTF-8: anything else written there
    // by another program is no text.
    const std::optional<std::string> text = board->String();
    if (!text.has_value())
        return nullptr;
    // malloc, not an engine label: the caller releases it with free.
    char* copy = static_cast<char*>(std::malloc(text->size() + 1));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, text->data(), text->size());
    copy[text->size()] = '\0';
    return copy;
}
