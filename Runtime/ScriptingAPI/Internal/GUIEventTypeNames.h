#pragma once
// The names of the immediate GUI's event types, as the messages that name an event write them.
#include <cstdint>

namespace VexilEngine {
enum class EventType : int32_t;
// The type's name ("MouseDown", "Layout", ...); an empty text for a value outside the enumeration.
const char* EventTypeName(EventType type);
}  // namespace VexilEngine
