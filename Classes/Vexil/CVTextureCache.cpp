#include "Classes/Vexil/Internal/CVTextureCache.h"

void* CreateCVTextureCache() { return nullptr; }
