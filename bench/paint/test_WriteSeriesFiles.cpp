// The series files the peers draw from: the program's doubles, little-endian (x, y) pairs, the
// walks from the C runtime's start, the process-wide stream left as it starts.
#include "bench/paint/WriteSeriesFiles.h"
#include "platform/CCrtRandom.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Samples = std::vector<std::pair<double, double>>;

// A folder of the test's own under the temporary folder, removed with what it holds.
class TempFolder
{
public:
    TempFolder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + L"grelk-series-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~TempFolder()
    {
        WIN32_FIND_DATAW found;
        const HANDLE hFind = FindFirstFileW((m_path + L"\\*").c_str(), &found);
        if (hFind != INVALID_HANDLE_VALUE)
        {
            do
                DeleteFileW((m_path + L"\\" + found.cFileName).c_str());
            while (FindNextFileW(hFind, &found));
            FindClose(hFind);
        }
        RemoveDirectoryW(m_path.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

// The file's doubles put together lowest byte first, as pairs; empty if the file is missing.
Samples Read(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    std::vector<double> values;
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8)
    {
        std::uint64_t bits = 0;
        for (int b = 7; b >= 0; --b)
            bits = bits << 8 | bytes[at + b];
        double v;
        static_assert(sizeof(v) == sizeof(bits), "64-bit doubles");
        std::memcpy(&v, &bits, sizeof(v));
        values.push_back(v);
    }
    EXPECT_EQ(bytes.size() % 16, 0u) << "whole (x, y) pairs only";
    Samples pairs;
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        pairs.push_back({values[i], values[i + 1]});
    return pairs;
}

struct SeriesFiles : testing::Test
{
    SeriesFiles()
    {
        CrtSrand(12345); // as after some paints: the writer must start the walks afresh
        WriteSeriesFiles(folder.Path());
    }
    Samples Series(const wchar_t* name) const { return Read(folder.Path() + L"\\" + name); }

    TempFolder folder;
};
}

TEST_F(SeriesFiles, EveryFileHoldsItsSeriesFromTheFirstSample)
{
    // The first samples worked out by hand: sin 0 and the spiral's start at (1, 0); each walk
    // step is rand() % 3 - 1, x first, and the C runtime's first values from seed 1 are 41,
    // 18467, 6334, 26500, 19169, 15724: steps +1 +1, 0 0, +1 0.
    // clang-format off
    const struct
    {
        const wchar_t* name;
        size_t samples;
        Samples first;
    } cases[] = {
        {L"sine.bin",      1000,    {{0, 0}}},
        {L"spiral.bin",    1000,    {{1, 0}}},
        {L"walk-000.bin",  1000,    {{1, 1}, {1, 1}, {2, 1}}},
        {L"walk-063.bin",  1000,    {}},
        {L"long-walk.bin", 1000000, {{1, 1}, {1, 1}, {2, 1}}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const Samples samples = Series(c.name);
        ASSERT_EQ(samples.size(), c.samples) << c.name;
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(samples[i], c.first[i]) << c.name << " sample " << i;
    }
    // The cosine: x2 starts at b / 6 = 3.1415926, 0.8 cos x2 = -0.8 to within 1e-12.
    const Samples cosine = Series(L"cosine.bin");
    ASSERT_EQ(cosine.size(), 1000u);
    EXPECT_NEAR(cosine[0].first, 3.1415926, 1e-12);
    EXPECT_NEAR(cosine[0].second, -0.8, 1e-12);
    EXPECT_TRUE(Series(L"walk-064.bin").empty()) << "64 walks, walk-000 to walk-063";
}

// Each walk continues one stream: walk k takes the generator's values 2000 k on, as the long
// walk does from its own seed of 1, so walk k is the long walk's samples 1000 k on, moved to
// start from (0, 0).
TEST_F(SeriesFiles, TheWalksAreTheProgramsFirstPaintsInTurn)
{
    const Samples longWalk = Series(L"long-walk.bin");
    ASSERT_EQ(longWalk.size(), 1000000u);
    for (int k : {1, 2, 63})
    {
        wchar_t name[32];
        std::swprintf(name, std::size(name), L"walk-%03d.bin", k);
        const Samples walk = Series(name);
        ASSERT_EQ(walk.size(), 1000u) << k;
        const std::pair<double, double> from = longWalk[1000 * k - 1];
        for (size_t i = 0; i < walk.size(); ++i)
            ASSERT_EQ(walk[i], std::make_pair(longWalk[1000 * k + i].first - from.first,
                                              longWalk[1000 * k + i].second - from.second))
                << "walk " << k << ", sample " << i;
    }
}

TEST_F(SeriesFiles, LeaveTheProcessStreamAsTheRuntimeStartsIt)
{
    EXPECT_EQ(CrtRand(), 41);
}
