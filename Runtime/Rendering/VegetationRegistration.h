#pragma once
// The global services trees and vegetation draw with: the wind zone list, the tree wind manager and the
// billboard batch manager, each made by an engine init hook and destroyed by its clean-up.

// Registers the three init and clean-up hook pairs once; to run before the engine's init functions.
void RegisterVegetationServices();
