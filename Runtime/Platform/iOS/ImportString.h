#pragma once
// The text an earlier game of the same team left for this one on their shared named pasteboard, for the game's
// save importer, whose native method binds to this function by its name.

// A newly allocated (malloc) copy of the pasteboard's UTF-8 text, NUL-terminated, which the caller frees with
// free; null when the pasteboard holds no text (none, over the pasteboard's size limit, or not valid UTF-8)
// or the application has no Library folder. Main thread.
extern "C" char* _importString();
