#pragma once
// One camera's cull as its render consumes it: the scene cull's results and what the camera adds to them, the
// replacement shader the cull was made with. The caller of the cull owns it (on its stack) and destroys it
// after the render.
#include "Runtime/Renderers/LODGroupManager.h"
#include "Runtime/Renderers/SceneCulling.h"

struct CameraCullResults {
    CullResults scene;
    LODCullData lod;               // the LOD masks and fades the scene's parameters point at
    SInt32 replacementShader = 0;  // shader instance ID, 0 for none
    SInt32 replacementTagID = -1;
    SInt32 renderPath = 1;  // the path in use when the camera was culled

    bool IsCulled() const { return scene.culled; }
};
