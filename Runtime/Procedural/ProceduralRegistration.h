#pragma once
// The procedural materials' seams: the per-renderer copy of a shared procedural material, the reload of
// procedural outputs after every texture was reloaded, and the generation queue's steps in loads and in the
// player loop. The classes stay unregistered. Main thread, at start-up.
void InstallProceduralHooks();
