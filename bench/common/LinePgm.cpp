// Writing and reading the line pixels' PGM.
#include "bench/common/LinePgm.h"

#include "harness/DialogLayout.h"

// Converts a line mask to and from a binary PGM of the dialog's client size. The polarity flips on
// the way: 1 in the mask is 0, black, in the file. The reader accepts only the exact size and a
// maximum of 255.
LineMask EmptyLineMask()
{
    return LineMask(static_cast<size_t>(DialogLayout::kClientWidth) * DialogLayout::kClientHeight);
}

bool WriteLinePgm(std::FILE* file, const LineMask& mask)
{
    std::vector<unsigned char> gray(mask.size());
    for (size_t i = 0; i < mask.size(); ++i)
        gray[i] = mask[i] ? 0 : 255;
    return std::fprintf(file, "P5\n%d %d\n255\n", DialogLayout::kClientWidth,
                        DialogLayout::kClientHeight) > 0 &&
           std::fwrite(gray.data(), 1, gray.size(), file) == gray.size();
}

LineMask ReadLinePgm(std::FILE* file)
{
    LineMask mask = EmptyLineMask();
    int width = 0, height = 0, max = 0;
    if (std::fscanf(file, "P5 %d %d %d", &width, &height, &max) != 3 ||
        width != DialogLayout::kClientWidth || height != DialogLayout::kClientHeight ||
        max != 255 || std::fgetc(file) == EOF ||
        std::fread(mask.data(), 1, mask.size(), file) != mask.size())
        return {};
    for (unsigned char& m : mask)
        m = m == 0;
    return mask;
}
