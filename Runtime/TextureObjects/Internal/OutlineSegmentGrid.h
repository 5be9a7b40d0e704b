#pragma once
// A uniform grid of line segments, for the sprite outline simplification's crossing test: it answers which stored
// segments may touch a given one, so that a test per collapse costs what lies near the collapse, not the whole
// contour. Conservative: every stored segment that touches the query (with a margin of a few hundredths of a
// pixel) is visited, others may be too. Segments carry ids below the capacity given to Reset and are removed with
// the end points they were inserted with. Coordinates outside the grid's region fall into its border cells; a
// segment or query with a coordinate that is not finite has no cells: such segments are kept in a list that
// every query visits. Private to the texture objects library.
#include <cstddef>
#include <cstdint>
#include <vector>

class OutlineSegmentGrid {
public:
    // A region of about segmentCount cells (the segments' expected count) at least one pixel wide each.
    void Reset(float minX, float minY, float maxX, float maxY, size_t segmentCount, size_t idCapacity);

    void Insert(int32_t id, float ax, float ay, float bx, float by);
    void Remove(int32_t id, float ax, float ay, float bx, float by);

    // Calls visit(id) once for every segment that may touch the segment a-b, until it answers true; true then.
    // A query that is not finite has no cells: it answers false without visiting, the caller tests it otherwise.
    template <class Visit>
    bool AnyNear(float ax, float ay, float bx, float by, Visit&& visit)
    {
        ++m_QueryStamp;
        for (int32_t id : m_Unplaced)
            if (Visited(id) && visit(id))
                return true;
        bool found = false;
        WalkCells(ax, ay, bx, by, [&](size_t cell) {
            for (int32_t id : m_Cells[cell])
                if (Visited(id) && visit(id)) {
                    found = true;
                    return false;
                }
            return true;
        });
        return found;
    }

private:
    // Marks an id seen by the current query; false when it was already.
    bool Visited(int32_t id)
    {
        if (m_SeenStamp[size_t(id)] == m_QueryStamp)
            return false;
        m_SeenStamp[size_t(id)] = m_QueryStamp;
        return true;
    }
    int32_t CellX(double x) const
    {
        const double cell = (x - m_MinX) * m_InverseCell;
        return cell <= 0.0 ? 0 : (cell >= double(m_Width - 1) ? m_Width - 1 : int32_t(cell));
    }
    int32_t CellY(double y) const
    {
        const double cell = (y - m_MinY) * m_InverseCell;
        return cell <= 0.0 ? 0 : (cell >= double(m_Height - 1) ? m_Height - 1 : int32_t(cell));
    }
    // Calls cell(index) once for every cell the segment's pieces (each at most a cell long) cover, until it
    // answers false. Nothing for a segment that is not finite.
    template <class Cell>
    void WalkCells(float ax, float ay, float bx, float by, Cell&& cell);
    static bool IsFinite(float ax, float ay, float bx, float by);

    double m_MinX = 0.0, m_MinY = 0.0, m_InverseCell = 1.0, m_Cell = 1.0;
    int32_t m_Width = 1, m_Height = 1;
    std::vector<std::vector<int32_t>> m_Cells;
    std::vector<uint32_t> m_CellStamp;  // dedupes the cells of one walk
    uint32_t m_WalkStamp = 0;
    std::vector<uint32_t> m_SeenStamp;  // per id: dedupes the segments of one query
    uint32_t m_QueryStamp = 0;
    std::vector<int32_t> m_Unplaced;  // segments with a coordinate that is not finite
};

template <class Cell>
void OutlineSegmentGrid::WalkCells(float ax, float ay, float bx, float by, Cell&& cell)
{
    if (!IsFinite(ax, ay, bx, by))
        return;
    if (++m_WalkStamp == 0) {
        std::fill(m_CellStamp.begin(), m_CellStamp.end(), 0u);
        m_WalkStamp = 1;
    }
    const double dx = double(bx) - double(ax), dy = double(by) - double(ay);
    const double length = dx < 0.0 ? -dx : dx, height = dy < 0.0 ? -dy : dy;
    // Pieces at most a cell long, each covered by the cells of its box; past the grid's own span more pieces add
    // nothing (the border cells hold all that lies beyond).
    const double longest = length > height ? length : height;
    const double limit = double(m_Width + m_Height) * 2.0 + 1.0;
    const double wanted = longest * m_InverseCell + 1.0;
    const int32_t pieces = int32_t(wanted < limit ? wanted : limit);
    // Rounding of the pieces' ends is covered by the margin, as are segments that only come close.
    const double margin = 0.02 + 1e-6 * (longest + (ax < 0 ? -ax : ax) + (ay < 0 ? -ay : ay));
    double x0 = ax, y0 = ay;
    for (int32_t piece = 1; piece <= pieces; ++piece) {
        const double t = double(piece) / double(pieces);
        const double x1 = piece == pieces ? double(bx) : double(ax) + dx * t;
        const double y1 = piece == pieces ? double(by) : double(ay) + dy * t;
        const int32_t cx0 = CellX((x0 < x1 ? x0 : x1) - margin), cx1 = CellX((x0 < x1 ? x1 : x0) + margin);
        const int32_t cy0 = CellY((y0 < y1 ? y0 : y1) - margin), cy1 = CellY((y0 < y1 ? y1 : y0) + margin);
        for (int32_t cy = cy0; cy <= cy1; ++cy)
            for (int32_t cx = cx0; cx <= cx1; ++cx) {
                const size_t index = size_t(cx) + size_t(cy) * size_t(m_Width);
                if (m_CellStamp[index] == m_WalkStamp)
                    continue;
                m_CellStamp[index] = m_WalkStamp;
                if (!cell(index))
                    return;
            }
        x0 = x1;
        y0 = y1;
    }
}
