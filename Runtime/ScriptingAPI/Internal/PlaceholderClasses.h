#pragma once
// The classes the engine looks up by name without using their members yet.
namespace VexilEngine {
// Nothing to do: calling it links the placeholder records into the program.
void LinkPlaceholderClasses();
}  // namespace VexilEngine
