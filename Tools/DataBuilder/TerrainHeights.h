#pragma once
// A terrain asset's height grid from the bytes of a raw height file (kept apart from the builder's other code,
// as the texture loading is).
#include <string>

class Object;

// Fills the heightmap of the terrain asset (an object of class TerrainData) from 16-bit little-endian samples,
// row by row along x, rows along z: side x side samples with side 16 x 2^levels + 1 (levels 0 to 12), each at
// most 32766 (the full height, the heightmap's scale.y); the patch tables are precomputed and the heightmap's
// scale and thickness are kept. "" when done, else what is wrong.
std::string LoadTerrainHeights(Object& terrainData, const std::string& bytes);
