#pragma once
// The kit's record behind a height field and the Bullet shape over it. Used by the kit's .cpp files and its
// tests only.
#include "Platform/PhysicsKit/Internal/PkInternal.h"

namespace physicskit {

struct PkHeightFieldData {
    PkHeightField* owner = nullptr;
    uint32_t references = 1;
    uint32_t rows = 0;
    uint32_t columns = 0;
    btAlignedObjectArray<PkHeightFieldSample> samples;  // row by row, as described
    btAlignedObjectArray<short> heights;                // column by column: Bullet's x runs along the rows
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    float thickness = -1.0f;
};

inline PkHeightFieldData& D(const PkHeightField& field) { return *field.m_Data; }

bool IsValidHeightFieldGeometry(const PkGeometry& geometry);
// The Bullet shape (owned by the caller, PkDelete), centred on its bounds as Bullet makes it.
btCollisionShape* CreateHeightFieldShape(const PkGeometry& geometry);
// Where the Bullet shape of a geometry sits in the geometry's own frame: the identity for every geometry but a
// height field, whose Bullet shape is centred on its bounds.
PkTransform BulletShapeOffset(const PkGeometry& geometry);

}  // namespace physicskit
