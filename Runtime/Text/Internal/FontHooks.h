#pragma once
// What the font asks of the text code around it: the built-in font a glyph falls back to, the script-side
// rebuilt event and the refresh of cached glyph geometry after a rebuild. Main thread.
#include <cstdint>

namespace TextRenderingPrivate {

class Font;

// The built-in font (the resource "Arial.ttf"), or null.
Font* GetBuiltinFont();
void SetBuiltinFont(Font* font);
// The font's script-side rebuilt event: counted here until the script class raises it.
void InvokeFontTextureRebuilt(Font& font);
int32_t FontTextureRebuiltEventCount();
// Refreshes whatever keeps glyph geometry (registered by the text mesh code).
using FontRebuiltHook = void (*)();
void SetFontTextureRebuiltHook(FontRebuiltHook hook);
void RunFontTextureRebuiltHooks();

}  // namespace TextRenderingPrivate
