/*
 * Sizes the grid to the contour and files segment ids under the cells they pass through. Insertion
 * and removal walk the cells by the same rule, so removal finds every entry only when given the
 * inserted end points.
 */
#include "Runtime/TextureObjects/Internal/OutlineSegmentGrid.h"

#include <algorithm>
#include <cmath>

void OutlineSegmentGrid::Reset(float minX, float minY, float maxX, float maxY, size_t segmentCount, size_t idCapacity)
{
    // The floor of 1 keeps a flat or empty box from giving a zero area.
    const double width = std::max(double(maxX) - double(minX), 1.0),
                 height = std::max(double(maxY) - double(minY), 1.0);
    // About one cell per segment: a contour of n points over its box keeps a few segments per cell.
    m_Cell = std::max(1.0, std::sqrt(width * height / double(std::max<size_t>(segmentCount, 1))));
    m_InverseCell = 1.0 / m_Cell;
    m_MinX = minX;
    m_MinY = minY;
    // The extra cell takes in the far edge: a 64x32 box with 8 segments has cells of 16 and a 5x3
    // grid.
    m_Width = int32_t(std::min(width * m_InverseCell + 1.0, 65536.0));
    m_Height = int32_t(std::min(height * m_InverseCell + 1.0, 65536.0));
    const size_t cells = size_t(m_Width) * size_t(m_Height);
    m_Cells.assign(cells, {});
    m_CellStamp.assign(cells, 0u);
    m_WalkStamp = 0;
    m_SeenStamp.assign(idCapacity, 0u);
    m_QueryStamp = 0;
    m_Unplaced.clear();
}

bool OutlineSegmentGrid::IsFinite(float ax, float ay, float bx, float by)
{
    return std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by);
}

void OutlineSegmentGrid::Insert(int32_t id, float ax, float ay, float bx, float by)
{
    if (!IsFinite(ax, ay, bx, by)) {
        m_Unplaced.push_back(id);
        return;
    }
    WalkCells(ax, ay, bx, by, [&](size_t cell) {
        m_Cells[cell].push_back(id);
        return true;
    });
}

void OutlineSegmentGrid::Remove(int32_t id, float ax, float ay, float bx, float by)
{
    // Fills the gap with the last id, so order within a cell is not kept; an absent id is ignored.
    const auto drop = [id](std::vector<int32_t>& ids) {
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found != ids.end()) {
            *found = ids.back();
            ids.pop_back();
        }
    };
    if (!IsFinite(ax, ay, bx, by)) {
        drop(m_Unplaced);
        return;
    }
    WalkCells(ax, ay, bx, by, [&](size_t cell) {
        drop(m_Cells[cell]);
        return true;
    });
}
