// The view's off-screen map image: one 16-bit 5-5-5 pixel per map cell (bits 10-14 red, 5-9 green,
// 0-4 blue), the radar colour format of the client. A filled part of w x h pixels lies at the start
// of the block, rows top first, each row padded to 4 bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

class CMapImage
{
public:
    CMapImage() = default;
    CMapImage(const CMapImage&) = delete;
    CMapImage& operator=(const CMapImage&) = delete;

    // Bytes a view of w x h cells needs: whole rows of w pixels, each padded to 4 bytes.
    static int64_t GetCapacityFor(int width, int height);

    // Frees the old block and, when width > 0, allocates a zero-filled one for width x height cells.
    // A size of 0 bytes or a failed allocation logs "Bad Alloc size=%d\n" and leaves no image.
    // Answers whether there is an image now.
    bool Reallocate(int width, int height);
    void Free();

    bool IsEmpty() const { return m_pixels == nullptr; }
    uint16_t* GetPixels() { return m_pixels.get(); }
    const uint16_t* GetPixels() const { return m_pixels.get(); }
    // Size of the block in bytes; 0 without an image.
    uint32_t GetCapacity() const { return m_capacity; }

private:
    struct CFreePixels
    {
        void operator()(uint16_t* pixels) const { std::free(pixels); }
    };

    std::unique_ptr<uint16_t, CFreePixels> m_pixels;
    uint32_t m_capacity = 0;
};
