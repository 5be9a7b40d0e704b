#pragma once
// What the JSON writer and reader share: the text types of the parser and printer, and the
// exception with its place.
#include <string>
#include <string_view>

#include <rapidjson/encodings.h>

#include "Platform/Transil/Json.h"

namespace Transil::JsonText {

using Units = rapidjson::UTF16<char16_t>;

// JsonException with the message, the path ("$.a[2]"; empty: not known) and, when the offset into
// the text is known (not negative), its line and column.
[[noreturn]] void Raise(const std::string& message, const std::string& path, std::u16string_view text = {},
                        int64_t offset = -1, Exception* inner = nullptr);

}  // namespace Transil::JsonText
