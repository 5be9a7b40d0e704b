#pragma once
// The unused-asset sweep: a mark-and-sweep over the engine's own objects on the main thread. The live
// scene's components, objects flagged to stay, the global managers and (with includeScripts) whatever script
// objects reference are the roots; everything left unmarked is destroyed through the batch deletion.
void UnloadUnusedAssets(bool includeScripts);
