// The frames' line pixels placed in the dialog's client area, and written out.
#include "bench/paint/LineImage.h"

#include "bench/common/LinePgm.h"
#include "harness/Colours.h"
#include "harness/DialogLayout.h"

#include <cstdio>
#include <stdexcept>

// Collects the black pixels of the captured frames into one mask the size of the dialog's client
// area, then writes that mask out.
void WriteLineImage(const std::wstring& path, const LiveFrames& frames,
                    const LiveFrames::Shots& shots)
{
    const int width = DialogLayout::kClientWidth;
    LineMask mask = EmptyLineMask();
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const RECT& r = frames.InDialog()[i];
        // Checked before this frame touches the mask: a column past the right edge would otherwise
        // land in the next row.
        if (r.left < 0 || r.top < 0 || r.left + shots[i]->Width() > width ||
            r.top + shots[i]->Height() > DialogLayout::kClientHeight)
            throw std::out_of_range("a frame lies outside the line pixels' image");
        // With a frame at left 20, top 10, its pixel (3, 2) marks row 12, column 23.
        for (int y = 0; y < shots[i]->Height(); ++y)
            for (int x = 0; x < shots[i]->Width(); ++x)
                if (shots[i]->Pixel(x, y) == kBlack)
                    mask[(r.top + y) * width + r.left + x] = 1;
    }
    // Opened only after every frame has passed the check, so a misplaced frame leaves an existing
    // file untouched.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"wb"), std::fclose);
    if (file == nullptr || !WriteLinePgm(file.get(), mask))
        throw std::runtime_error("cannot write the line pixels' file");
}
