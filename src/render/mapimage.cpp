/*
 * Sizes, allocates and frees the zeroed pixel block of a map image, keeping the pointer and the
 * byte capacity in step: both are set, or both are empty.
 */
#include "render/mapimage.h"

#include "foundation/ceventlog.h"

#include <cstdint>

int64_t CMapImage::GetCapacityFor(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Two bytes a pixel, rounded up to 4: a width of 5 gives 10, padded to 12 bytes a row.
    return ((int64_t(width) * 2 + 3) & ~int64_t(3)) * height;
}

bool CMapImage::Reallocate(int width, int height)
{
    Free();
    if (width <= 0)
        return false;
    int64_t size = GetCapacityFor(width, height);
    // calloc: the zero pages of a large image cost nothing until they are drawn into.
    void* block = size > 0 && size <= INT32_MAX ? std::calloc(size_t(size), 1) : nullptr;
    if (block == nullptr) {
        g_pLog->LogError("Bad Alloc size=%lld\n", static_cast<long long>(size));
        return false;
    }
    m_pixels.reset(static_cast<uint16_t*>(block));
    m_capacity = uint32_t(size);
    return true;
}

void CMapImage::Free()
{
    m_pixels.reset();
    m_capacity = 0;
}
