#pragma once
// Video texture caches: there is no video texture cache on this machine, so a render target never lives in a
// pixel buffer and falls back to a plain texture.

// The texture cache of the selected API's context; null when none can be made (here: always).
void* CreateCVTextureCache();
