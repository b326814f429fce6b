// Tahoma's dialog base units at a scale, read from the font itself.
#include "harness/DialogScale.h"

#include "harness/DialogLayout.h"

#include <cwchar>

// Sizes the main dialog in two steps: the font is measured on a memory DC for its base units, then
// the template's size is mapped with them. Units of {0, 0} would map to an empty size, so test for
// them in between.
BaseUnits TahomaUnits(int dpi)
{
    LOGFONTW font = {};
    // Negative asks for character height, not cell height: at 96 dpi, 10.67 rounds to -11.
    font.lfHeight = -MulDiv(8, dpi, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(font.lfFaceName, L"Tahoma");
    const HFONT hFont = CreateFontIndirectW(&font);
    const HDC hdc = CreateCompatibleDC(nullptr);
    const HGDIOBJ hOld = SelectObject(hdc, hFont);
    BaseUnits units = {0, 0};
    wchar_t face[LF_FACESIZE] = {};
    TEXTMETRICW metrics = {};
    SIZE letters = {};
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextFaceW(hdc, LF_FACESIZE, face) > 0 && std::wcscmp(face, L"Tahoma") == 0 &&
        GetTextMetricsW(hdc, &metrics) && GetTextExtentPoint32W(hdc, kLetters, 52, &letters))
        units = {(letters.cx / 26 + 1) / 2, static_cast<int>(metrics.tmHeight)};
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    DeleteObject(hFont);
    return units;
}

SIZE ScaledClientSize(BaseUnits units)
{
    return {MulDiv(DialogLayout::kUnitsWide, units.x, 4),
            MulDiv(DialogLayout::kUnitsHigh, units.y, 8)};
}
