// The memory surface the pixel tests compare: two surfaces are equal when every pixel has the same
// colour, whatever the reserved high byte of each 32-bit pixel holds.
#include "harness/MemorySurface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Copies one raw 32-bit BI_RGB pixel, high byte included, to (x, y) of the surface: BitBlt
// between two 32-bit DIBs copies the bits as they are.
void PutRawPixel(MemorySurface& surface, int x, int y, uint32_t raw)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(hBitmap, nullptr);
    *static_cast<uint32_t*>(bits) = raw;
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, hBitmap);
    BitBlt(surface.Hdc(), x, y, 1, 1, hdc, 0, 0, SRCCOPY);
    GdiFlush();
    SelectObject(hdc, old);
    DeleteDC(hdc);
    DeleteObject(hBitmap);
}
}

TEST(MemorySurface, EqualityComparesTheColoursAndNotTheReservedByte)
{
    // A white surface (0x00FFFFFF) against one with a pixel put in raw as 0xAARRGGBB.
    struct Case
    {
        const char* name;
        uint32_t raw;
        bool equal;
    };
    // clang-format off
    const Case cases[] = {
        {"white, reserved byte 0xFF (a screen copy under Wine 10)", 0xFFFFFFFFu, true},
        {"white, reserved byte 0x01",                               0x01FFFFFFu, true},
        {"white, as drawn",                                         0x00FFFFFFu, true},
        {"blue one less",                                           0x00FFFFFEu, false},
        {"green one less, reserved byte 0xFF",                      0xFFFFFEFFu, false},
        {"red one less",                                            0x00FEFFFFu, false},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        MemorySurface white(7, 5), put(7, 5);
        PutRawPixel(put, 6, 4, c.raw);
        EXPECT_EQ(put == white, c.equal) << c.name;
        EXPECT_EQ(white == put, c.equal) << c.name;
    }
}

TEST(MemorySurface, SurfacesOfAnotherSizeAreNotEqual)
{
    const MemorySurface surface(7, 5), wider(8, 5), taller(7, 6);
    EXPECT_TRUE(surface == surface);
    EXPECT_FALSE(surface == wider);
    EXPECT_FALSE(surface == taller);
}
