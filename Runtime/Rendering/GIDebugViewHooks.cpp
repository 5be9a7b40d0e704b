#include "Runtime/Rendering/GIDebugViewHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(GIDebugViewHooks)
