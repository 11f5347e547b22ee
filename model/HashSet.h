// A set of 64-bit hashes: open addressing, grown as it fills. The searches
// keep the positions they have seen in it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Model {

class THashSet {
public:
    // A set that would grow past `maxSlots` slots forgets all it holds
    // instead: a cache of bounded size.
    explicit THashSet(std::size_t maxSlots = SIZE_MAX) : maxSlots(maxSlots) {}

    // False when the hash was there already.
    bool Insert(std::uint64_t h)
    {
        h |= 1;  // 0 marks a free slot
        if (2 * (used + 1) > table.size()) {
            if (table.size() >= maxSlots) {
                std::fill(table.begin(), table.end(), 0);
                used = 0;
            }
            else
                Grow();
        }
        std::size_t i = Find(h);
        if (table[i] == h)
            return false;
        table[i] = h;
        ++used;
        return true;
    }

    bool Contains(std::uint64_t h) const
    {
        return !table.empty() && table[Find(h | 1)] == (h | 1);
    }

private:
    // The slot holding h, or the free slot where it would go.
    std::size_t Find(std::uint64_t h) const
    {
        std::size_t mask = table.size() - 1;
        std::size_t i = h & mask;
        while (table[i] != h && table[i] != 0)
            i = (i + 1) & mask;
        return i;
    }

    void Grow()
    {
        std::vector<std::uint64_t> old(table.empty() ? 1 << 12 : 2 * table.size(), 0);
        old.swap(table);
        used = 0;
        for (std::uint64_t h : old)
            if (h)
                Insert(h);
    }

    std::vector<std::uint64_t> table;
    std::size_t used = 0;
    std::size_t maxSlots;
};

}  // namespace Model
