#pragma once
// The layer collision matrix of the 3D and 2D physics settings: one row of 32 bits per layer, bit b of row a
// set when layers a and b collide.
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

// A matrix of fewer than 32 rows (short stored data) would be read past its end: the missing rows collide with
// every layer.
void PadLayerCollisionMatrix(std::vector<UInt32>& matrix);
// True when bit layerB of row layerA is clear (the layers do not collide). A layer outside 0..31 logs the error
// "<prefix>layer numbers must be between 0 and 31" and answers false.
bool LayerCollisionMatrixIgnores(const std::vector<UInt32>& matrix, int layerA, int layerB, const char* errorPrefix);
