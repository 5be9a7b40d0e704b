#pragma once
// How often every material was told to drop its cached programs (ReleaseAllMaterialCaches) and to rebuild its
// states (MarkAllMaterialsStateDirty) since the process started: the shader tests read them to see that a shader
// change reached the materials. Main thread.

struct MaterialBroadcastCounts {
    int cacheReleases = 0;
    int stateDirtyMarks = 0;
};

const MaterialBroadcastCounts& GetMaterialBroadcastCounts();
