#pragma once
// The procedural materials' seams: the per-renderer copy of a shared procedural material and the reload of
// procedural outputs after every texture was reloaded. The classes stay unregistered. Main thread, at start-up.
void InstallProceduralHooks();
