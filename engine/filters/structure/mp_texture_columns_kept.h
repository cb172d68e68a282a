// Column tables of the texture overlays kept between runs: a re-render with the same picture
// width, texture width and position settings reads the table the previous run made instead of
// working out every column's texture position again (a power per column for the vignette).
#pragma once

#include <bit>
#include <memory>
#include <new>

#include "framework/mp_frame_tables.h"
#include "filters/structure/mp_texture_lines.h"

// One driver's table; only that driver uses it (runs are kept apart by the engine guard).
class MP_KeptTextureColumns {
public:
    static constexpr int kMaxSettings = MP_KeptTableKey::kMaxSettings - 4;
    // The table MP_TextureColumnTable<Wrap>(width, tw, per, ..., pos) gives, where pos reads
    // nothing but x and the n `settings` (at most kMaxSettings); false when its storage cannot be
    // had (no table is kept then).
    template <bool Wrap = false, class Pos>
    bool get(int width, int tw, int per, const float* settings, int n, Pos pos, MP_TextureColumns* out) {
        if (n < 0 || n > kMaxSettings) return false;
        float key[MP_KeptTableKey::kMaxSettings];
        key[0] = std::bit_cast<float>(width);
        key[1] = std::bit_cast<float>(tw);
        key[2] = std::bit_cast<float>(per);
        key[3] = Wrap ? 1.0f : 0.0f;
        for (int k = 0; k < n; ++k) key[4 + k] = settings[k];
        if (!m_key.matches(key, n + 4)) {
            m_key.clear();
            const size_t entries = MP_TextureColumnEntries(width);
            if (entries > m_capacity) {
                m_table.reset(new (std::nothrow) i32[entries]);
                m_capacity = m_table ? entries : 0;
                if (!m_table) return false;
            }
            m_columns = MP_TextureColumnTable<Wrap>(width, tw, per, m_table.get(), pos);
            m_key.keep(key, n + 4);
        }
        *out = m_columns;
        return true;
    }

private:
    MP_KeptTableKey m_key;
    std::unique_ptr<i32[]> m_table;
    size_t m_capacity = 0;
    MP_TextureColumns m_columns;
};
