#pragma once
// The UI module: registers the canvas classes and adds no-op entries to the module callbacks; the real set-up
// (the canvas manager, frame slots 15-20, the stand-alone camera entry) is the Canvas class's start-up.
void RegisterUIModule();
