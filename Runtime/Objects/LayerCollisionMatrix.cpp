/*
 * Pads and queries a layer table in which a clear bit means the pair is ignored.
 */
#include "Runtime/Objects/LayerCollisionMatrix.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/StringUtilities.h"

void PadLayerCollisionMatrix(std::vector<UInt32>& matrix)
{
    if (matrix.size() < 32)
        matrix.resize(32, 0xFFFFFFFFu);
}

bool LayerCollisionMatrixIgnores(const std::vector<UInt32>& matrix, int layerA, int layerB, const char* errorPrefix)
{
    VEXIL_FAIL_IF_V(layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31, false,
                    (std::string(errorPrefix) + FormatString("layer numbers must be between 0 and %d", 31)).c_str());
    // With row 3 at 0xFFFFFFDF, bit 5 is clear and (3, 5) answers true. A missing row answers
    // false, like a padded one.
    return size_t(layerA) < matrix.size() && (matrix[size_t(layerA)] & (1u << layerB)) == 0;
}
