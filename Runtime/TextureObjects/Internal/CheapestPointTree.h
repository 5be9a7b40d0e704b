#pragma once
// The cheapest removable point of a sprite outline's contour during its simplification. Private to the texture
// objects library.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The cheapest removable point of a contour: a tree over the points' slots holding, per subtree, the lowest
// candidate (cost not negative) and the candidate of the smallest cost plus accumulated cost, the lower slot
// on ties. A scan in slot order that keeps the first candidate and takes a later one only when strictly cheaper
// picks the same point, also when the first candidate's total is not a number (nothing is cheaper than it) or a
// later one's is (it is never cheaper).
class CheapestPointTree {
public:
    void Reset(size_t count)
    {
        m_Leaves = 1;
        while (m_Leaves < count)
            m_Leaves *= 2;
        m_Nodes.assign(m_Leaves * 2, Node{});
    }
    // The slot's total, or that it is no candidate.
    void Set(size_t slot, bool candidate, float total)
    {
        size_t node = m_Leaves + slot;
        Node& leaf = m_Nodes[node];
        leaf.first = candidate ? int32_t(slot) : -1;
        leaf.best = candidate && !std::isnan(total) ? int32_t(slot) : -1;
        leaf.total = total;
        for (node /= 2; node >= 1; node /= 2) {
            const Node& left = m_Nodes[node * 2];
            const Node& right = m_Nodes[node * 2 + 1];
            const bool takeRight = left.best < 0 || (right.best >= 0 && right.total < left.total);
            const Node combined = {left.first >= 0 ? left.first : right.first, takeRight ? right.best : left.best,
                                   takeRight ? right.total : left.total};
            Node& parent = m_Nodes[node];
            // Nodes above depend on this one alone: once it stays as it was, so do they.
            if (combined.first == parent.first && combined.best == parent.best &&
                (combined.best < 0 || std::memcmp(&combined.total, &parent.total, sizeof(float)) == 0))
                break;
            parent = combined;
        }
    }
    // -1 when there is no candidate.
    int32_t Cheapest() const
    {
        const Node& root = m_Nodes[1];
        if (root.first < 0)
            return -1;
        if (std::isnan(m_Nodes[m_Leaves + size_t(root.first)].total))
            return root.first;
        return root.best;
    }

private:
    struct Node {
        int32_t first = -1;  // the lowest candidate slot
        int32_t best = -1;   // the cheapest candidate whose total is a number
        float total = 0.0f;  // best's total
    };
    size_t m_Leaves = 1;
    std::vector<Node> m_Nodes;
};
