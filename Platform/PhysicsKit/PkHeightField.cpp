// Height fields: the samples copied at creation, the Bullet terrain shape over them and its placement in the
// geometry's frame.
#include "Platform/PhysicsKit/Internal/PkHeightFieldInternal.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace physicskit {

namespace {

// Rejects NaN, infinity, zero and negative values.
bool PositiveScale(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

bool PkHeightFieldDesc::isValid() const
{
    // Two rows and two columns are the least that form a cell.
    if (nbRows < 2 || nbColumns < 2 || format != PkHeightFieldFormat::eS16_TM || samples.data == nullptr)
        return false;
    // A stride of 0 stands for tightly packed samples; any other must at least cover one sample,
    // or neighbours would overlap.
    if (samples.stride != 0 && samples.stride < sizeof(PkHeightFieldSample))
        return false;
    // The grid must fit Bullet's int sizes and the sample count of the description.
    const uint64_t count = uint64_t(nbRows) * nbColumns;
    if (count > 0x7FFFFFFFu)
        return false;
    // A sample count of 0 means that the caller gave none, and is accepted.
    return samples.count == 0 || samples.count >= count;
}

// Copies the samples, so the caller's buffer isn't needed afterwards. They are kept twice: whole
// samples row by row for getSample, and bare heights column by column for Bullet.
PkHeightField* PkPhysics::createHeightField(const PkHeightFieldDesc& desc)
{
    if (!desc.isValid()) {
        PK_REPORT(eINVALID_PARAMETER, "PkPhysics::createHeightField: desc.isValid() failed");
        return nullptr;
    }
    auto* data = PkNew<PkHeightFieldData>();
    auto* field = PkNew<PkHeightField>();
    if (data == nullptr || field == nullptr) {
        PkDelete(data);
        PkDelete(field);
        return nullptr;
    }
    field->m_Data = data;
    data->owner = field;
    data->rows = desc.nbRows;
    data->columns = desc.nbColumns;
    data->thickness = desc.thickness;
    const uint32_t stride = desc.samples.stride != 0 ? desc.samples.stride : uint32_t(sizeof(PkHeightFieldSample));
    // isValid() has bounded the product, so neither the multiplication nor the conversion to int
    // overflows.
    const int count = int(desc.nbRows * desc.nbColumns);
    data->samples.resize(count);
    data->heights.resize(count);
    const auto* source = static_cast<const uint8_t*>(desc.samples.data);
    // The seeds are the opposite ends of the 16-bit range, so the first sample replaces both.
    int16_t lowest = 32767, highest = -32768;
    for (uint32_t row = 0; row < desc.nbRows; ++row) {
        for (uint32_t column = 0; column < desc.nbColumns; ++column) {
            const uint32_t index = row * desc.nbColumns + column;
            PkHeightFieldSample sample;
            // memcpy because a caller's stride may leave a sample unaligned; the offset is
            // computed in size_t so that a wide stride doesn't overflow 32 bits.
            memcpy(&sample, source + size_t(index) * stride, sizeof(sample));
            data->samples[int(index)] = sample;
            // Rows and columns swap roles here. With 3 rows and 2 columns, the sample at row 1,
            // column 0 is samples[2] but heights[1].
            data->heights[int(column * desc.nbRows + row)] = sample.height;
            lowest = std::min(lowest, sample.height);
            highest = std::max(highest, sample.height);
        }
    }
    data->minHeight = float(lowest);
    data->maxHeight = float(highest);
    return field;
}

void PkHeightField::acquireReference() { ++m_Data->references; }
uint32_t PkHeightField::getReferenceCount() const { return m_Data->references; }
uint32_t PkHeightField::getNbRows() const { return m_Data->rows; }
uint32_t PkHeightField::getNbColumns() const { return m_Data->columns; }
float PkHeightField::getThickness() const { return m_Data->thickness; }

// A row or column outside the grid gives a default sample without a report. getHeight reads
// through this too, and returns the stored height without the geometry's heightScale.
PkHeightFieldSample PkHeightField::getSample(uint32_t row, uint32_t column) const
{
    const PkHeightFieldData& data = *m_Data;
    if (row >= data.rows || column >= data.columns)
        return PkHeightFieldSample();
    return data.samples[int(row * data.columns + column)];
}

float PkHeightField::getHeight(uint32_t row, uint32_t column) const { return float(getSample(row, column).height); }

// Nothing is freed until the last reference goes. Bullet shapes read the heights in place, so a
// reference must be held for as long as such a shape is in use.
void PkHeightField::release()
{
    if (--m_Data->references > 0)
        return;
    PkDelete(m_Data);
    PkDelete(this);
}

// Stores the pointer without taking a reference, and leaves the checks to
// IsValidHeightFieldGeometry.
PkGeometry PkHeightFieldGeometry(PkHeightField* heightField, uint8_t flags, float heightScale, float rowScale,
                                 float columnScale)
{
    PkGeometry geometry;
    geometry.type = PkGeometryType::eHEIGHTFIELD;
    geometry.heightField = heightField;
    geometry.meshFlags = flags;
    geometry.heightScale = heightScale;
    geometry.rowScale = rowScale;
    geometry.columnScale = columnScale;
    return geometry;
}

bool IsValidHeightFieldGeometry(const PkGeometry& geometry)
{
    return geometry.type == PkGeometryType::eHEIGHTFIELD && geometry.heightField != nullptr &&
           PositiveScale(geometry.heightScale) && PositiveScale(geometry.rowScale) &&
           PositiveScale(geometry.columnScale);
}

// The geometry must already have passed IsValidHeightFieldGeometry, as the height field is
// dereferenced here unchecked.
btCollisionShape* CreateHeightFieldShape(const PkGeometry& geometry)
{
    const PkHeightFieldData& data = D(*geometry.heightField);
    // Width is Bullet's x (the rows), length its z (the columns); heights are stored column by column. The first
    // sample's tessellation flag splits every cell from (row, column) to (row + 1, column + 1), Bullet's flipped
    // quad edges; without it, from (row + 1, column) to (row, column + 1).
    const bool tessellated = data.samples.size() != 0 && (data.samples[0].materialIndex0 & 0x80) != 0;
    // Bullet keeps the pointer to the heights and doesn't copy them. The factor 1.0 leaves them
    // raw, since the scaling below applies heightScale, and the 1 after the height range makes y
    // the up axis.
    auto* shape = PkNew<btHeightfieldTerrainShape>(int(data.rows), int(data.columns), &data.heights[0], 1.0f,
                                                   data.minHeight, data.maxHeight, 1, tessellated);
    shape->setLocalScaling(btVector3(geometry.rowScale, geometry.heightScale, geometry.columnScale));
    return shape;
}

// Bullet centres a terrain on the middle of its grid and of its height range, while the geometry's
// frame starts at the first sample and height zero; the offset makes up the difference. With 5
// rows and rowScale 2, row 0 lies at x = -4 in Bullet and the offset is 0.5 * 4 * 2 = 4. Heights
// from 0 to 100 with heightScale 0.01 give a y offset of 0.5. Other geometry gets the default
// transform.
PkTransform BulletShapeOffset(const PkGeometry& geometry)
{
    PkTransform offset;
    if (geometry.type != PkGeometryType::eHEIGHTFIELD || geometry.heightField == nullptr)
        return offset;
    const PkHeightFieldData& data = D(*geometry.heightField);
    offset.p = PkVec3{0.5f * float(data.rows - 1) * geometry.rowScale,
                      0.5f * (data.minHeight + data.maxHeight) * geometry.heightScale,
                      0.5f * float(data.columns - 1) * geometry.columnScale};
    return offset;
}

}  // namespace physicskit
