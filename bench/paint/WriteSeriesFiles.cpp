// The demo's series as files of little-endian doubles, one (x, y) pair a sample.
#include "bench/paint/WriteSeriesFiles.h"

#include "bench/common/BenchWalks.h"
#include "harness/DemoData.h"
#include "harness/LongWalk.h"
#include "platform/CCrtRandom.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
// Saves the demo's sine, cosine, spiral, pool of walks and one long walk as raw binary files in a
// folder. WriteSeriesFiles seeds the CRT stream before building the data, then hands each series
// to WriteSeries, which packs it in memory and writes it with one call. y must be at least as long
// as x. A failed open or short write throws, and files already written stay.
void WriteSeries(const std::wstring& path, const std::vector<double>& x,
                 const std::vector<double>& y)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(x.size() * 16);
    for (size_t i = 0; i < x.size(); ++i)
        for (double v : {x[i], y[i]})
        {
            // Shifts need an integer, so the double's bits are copied over unchanged: 1.0 is
            // 0x3FF0000000000000 and goes out as six zero bytes, F0, 3F.
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof(bits));
            for (int b = 0; b < 8; ++b) // lowest byte first, whatever the machine's order
                bytes.push_back(static_cast<unsigned char>(bits >> (8 * b)));
        }
    // unique_ptr skips fclose for a null file and closes an open one even when the throw below is
    // taken.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"wb"), std::fclose);
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw std::runtime_error("cannot write the series files");
}

void WriteSeries(const std::wstring& path, const DemoData::Series& series)
{
    WriteSeries(path, series.x, series.y);
}
}

void WriteSeriesFiles(const std::wstring& folder)
{
    const std::wstring prefix = folder + L"\\";
    CrtSrand(1); // the walks of the program's first paints
    const DemoData data(kWalkPool);
    CrtSrand(1);
    const DemoData::Plots sine = data.Frame(kSineFrame, 0);
    WriteSeries(prefix + L"sine.bin", *sine.first);
    WriteSeries(prefix + L"cosine.bin", *sine.second);
    WriteSeries(prefix + L"spiral.bin", *data.Frame(kSpiralFrame, 0).first);
    for (int walk = 0; walk < data.Walks(); ++walk)
    {
        wchar_t name[32];
        // Zero-padded to three digits, so walk 7 becomes walk-007.bin.
        std::swprintf(name, std::size(name), L"walk-%03d.bin", walk);
        WriteSeries(prefix + name, *data.Frame(kWalkFrame, walk).first);
    }
    std::vector<double> x, y;
    MakeLongWalk(kScalingCounts[std::size(kScalingCounts) - 1], x, y);
    WriteSeries(prefix + L"long-walk.bin", x, y);
}
