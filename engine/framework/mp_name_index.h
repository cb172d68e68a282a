// A name table's entries ordered by name, for the kernel table and the kernel property tables.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

// The entries ordered by name (byte order, ties in table order). The entries a given name
// selects (those whose names start with it, as MP_KernelNameSelects) follow each other in this
// order from the first name not below the given one, so a lookup is a binary search and a short
// forward read instead of a comparison with every entry of the table.
class MP_NameIndex {
public:
    // Entries named by nameOf(i) for i below count; an entry without a name (null) is left out.
    template <typename NameOf>
    MP_NameIndex(size_t count, NameOf nameOf) {
        m_sorted.reserve(count);
        for (size_t i = 0; i < count; ++i)
            if (const char* name = nameOf(i)) m_sorted.push_back({name, (int)i});
        std::sort(m_sorted.begin(), m_sorted.end(), [](const Item& a, const Item& b) {
            const int c = std::strcmp(a.name, b.name);
            return c < 0 || (c == 0 && a.index < b.index);
        });
    }
    // Calls f(table index) for every entry that `name` selects (a null or empty name selects
    // none), in name order.
    template <typename F>
    void forEach(const char* name, F&& f) const {
        if (!name || !*name) return;
        auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), name,
                                   [](const Item& e, const char* n) { return std::strcmp(e.name, n) < 0; });
        const size_t length = std::strlen(name);
        for (; it != m_sorted.end() && std::strncmp(name, it->name, length) == 0; ++it) f(it->index);
    }
    // The table index of the last entry (in table order) that `name` selects, or -1.
    int last(const char* name) const {
        int found = -1;
        forEach(name, [&found](int i) { found = std::max(found, i); });
        return found;
    }
    bool any(const char* name) const { return last(name) >= 0; }

private:
    struct Item {
        const char* name;
        int index;
    };
    std::vector<Item> m_sorted;
};
