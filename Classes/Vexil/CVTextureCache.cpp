#include "Classes/Vexil/CVTextureCache.h"

void* CreateCVTextureCache() { return nullptr; }
