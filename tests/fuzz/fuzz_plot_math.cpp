// libFuzzer target: FindMinMax and CAxisScale on arbitrary doubles, slices, origins and spans
// (as wide as the 64-bit difference of two int edges reaches), checked against the properties the
// panel relies on. Built with AddressSanitizer and UndefinedBehaviorSanitizer, so a read outside
// the slice or an undefined conversion also fails.
#include "plot/CAxisScale.h"
#include "plot/FindMinMax.h"

#include "FuzzInput.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
const size_t kMaxSamples = 64;

// A broken property stops the run; libFuzzer then saves the input that broke it.
void RequireMinMax(bool holds, const char* what, int first, int end, double lo, double hi)
{
    if (holds)
        return;
    std::fprintf(stderr, "FindMinMax: %s\n  first=%d end=%d min=%a max=%a\n", what, first, end, lo,
                 hi);
    std::abort();
}

void RequirePixel(bool holds, const char* what, double v, double lo, double hi, int origin,
                  long long span, int pixel)
{
    if (holds)
        return;
    std::fprintf(stderr, "CAxisScale: %s\n  v=%a lo=%a hi=%a origin=%d span=%lld pixel=%d\n", what,
                 v, lo, hi, origin, span, pixel);
    std::abort();
}

long long ClampToLimit(long long p)
{
    return std::clamp<long long>(p, -kPixelLimit, kPixelLimit);
}

// The samples live in a heap block whose parts outside [first, end) are poisoned, so any read
// there stops the run; an empty slice gets a wholly poisoned block and must read nothing.
class PoisonedSlice
{
public:
    PoisonedSlice(const std::vector<double>& values, int first, int end)
        : m_size(std::max<size_t>(values.size(), 1)), m_block(new double[m_size]())
    {
        std::copy(values.begin(), values.end(), m_block);
        ASAN_POISON_MEMORY_REGION(m_block, m_size * sizeof(double));
        if (end > first)
            ASAN_UNPOISON_MEMORY_REGION(m_block + first, (end - first) * sizeof(double));
    }
    ~PoisonedSlice()
    {
        ASAN_UNPOISON_MEMORY_REGION(m_block, m_size * sizeof(double));
        delete[] m_block;
    }
    PoisonedSlice(const PoisonedSlice&) = delete;
    PoisonedSlice& operator=(const PoisonedSlice&) = delete;

    const double* Data() const { return m_block; }

private:
    size_t m_size;
    double* m_block;
};

// The value taken modulo count (> 0), in [0, count).
long long Wrap(long long value, long long count)
{
    return (value % count + count) % count;
}

// A slice that the caller may legally pass: any end <= first (an empty slice, whatever the
// numbers), or a non-empty one inside the n samples.
void PickSlice(int n, int a, int b, int* pFirst, int* pEnd)
{
    if (b <= a)
    {
        *pFirst = a;
        *pEnd = b;
        return;
    }
    const long long first = Wrap(a, n + 1);
    *pFirst = static_cast<int>(first);
    *pEnd = static_cast<int>(first + Wrap(b, n + 1 - first));
}

// Returns whether the slice holds a finite sample, having checked the result either way.
bool CheckFindMinMax(const std::vector<double>& values, int first, int end, double* pLo,
                     double* pHi)
{
    const double kUntouched = 12345.678;
    const PoisonedSlice slice(values, first, end);
    double lo = kUntouched, hi = kUntouched;
    const BOOL result = FindMinMax(&lo, &hi, slice.Data(), first, end);
    RequireMinMax(result == TRUE, "returns TRUE", first, end, lo, hi);
    if (end <= first)
    {
        RequireMinMax(lo == kUntouched && hi == kUntouched,
                      "an empty slice leaves the outputs alone", first, end, lo, hi);
        return false;
    }

    bool anyFinite = false, loFound = false, hiFound = false;
    for (int i = first; i < end; ++i)
    {
        const double v = values[i];
        if (!std::isfinite(v))
            continue;
        anyFinite = true;
        loFound |= v == lo;
        hiFound |= v == hi;
        RequireMinMax(lo <= v && v <= hi, "every finite sample lies in [min, max]", first, end, lo,
                      hi);
    }
    if (!anyFinite)
    {
        RequireMinMax(std::isnan(lo) && std::isnan(hi), "no finite sample gives NaN for both",
                      first, end, lo, hi);
        return false;
    }
    RequireMinMax(loFound && hiFound && lo <= hi,
                  "min and max are samples of the slice, min <= max", first, end, lo, hi);
    *pLo = lo;
    *pHi = hi;
    return true;
}

// The offset from the origin of a value in a finite range, in long double: wider in both
// exponent and mantissa than the double arithmetic under test, so it neither overflows nor rounds
// the same way.
long double ExactOffset(double v, double lo, double hi, long long span)
{
    const long double ratio =
        (static_cast<long double>(v) - lo) / (static_cast<long double>(hi) - lo);
    return ratio * span;
}

// Truncated toward zero where the exact offset is clearly between two integers; next to an
// integer, where the double arithmetic may round either way, within a pixel.
bool TruncatesTheExactOffset(double v, double lo, double hi, int origin, long long span, int pixel)
{
    const long double offset = ExactOffset(v, lo, hi, span);
    const long double whole = std::trunc(offset);
    const long double fraction = std::fabs(offset - whole);
    const long double margin = 1e-9L + std::fabs(offset) * 1e-14L;
    const auto clamped = [](long double p) {
        return std::clamp<long double>(p, -kPixelLimit, kPixelLimit);
    };
    if (fraction > margin && fraction < 1 - margin)
        return pixel == clamped(origin + whole);
    // Within the margin of an integer, double arithmetic may land on either side of it, so the
    // pixel may truncate to the integer below: up to 1 + margin from the exact offset.
    return std::fabs(pixel - clamped(origin + offset)) <= 1 + margin;
}

// Each value mapped over [lo, hi]: inside the pixel limit always; the middle for a zero-width or
// NaN case; inside the span when it lies in the range; for a finite range, the ends exactly on
// the edges, every value in it on its exact proportion truncated, and all of them in order.
void CheckAxisScale(const std::vector<double>& values, double lo, double hi, int origin,
                    long long span)
{
    const long long edgeA = ClampToLimit(origin);
    const long long edgeB = ClampToLimit(origin + span);
    const long long middle = ClampToLimit(origin + span / 2);
    const bool increasing = span >= 0;
    const bool finiteRange = std::isfinite(lo) && std::isfinite(hi) && lo < hi;

    const CAxisScale scale(lo, hi, origin, span);
    std::vector<std::pair<double, int>> mapped;
    for (const double v : values)
    {
        const int p = scale(v);
        RequirePixel(-kPixelLimit <= p && p <= kPixelLimit, "inside the pixel limit", v, lo, hi,
                     origin, span, p);
        if (std::isnan(v) || std::isnan(lo) || std::isnan(hi) || lo == hi)
            RequirePixel(p == middle, "NaN or a zero-width range: the middle", v, lo, hi, origin,
                         span, p);
        if (lo <= v && v <= hi)
            RequirePixel(std::min(edgeA, edgeB) <= p && p <= std::max(edgeA, edgeB),
                         "a value in the range lands in the span", v, lo, hi, origin, span, p);
        if (!finiteRange || std::isnan(v))
            continue;
        if (v == lo)
            RequirePixel(p == edgeA, "the low end lands on the origin", v, lo, hi, origin, span, p);
        if (v == hi)
            RequirePixel(p == edgeB, "the high end lands on origin + span", v, lo, hi, origin, span,
                         p);
        if (lo <= v && v <= hi)
            RequirePixel(TruncatesTheExactOffset(v, lo, hi, origin, span, p),
                         "the exact proportion, truncated toward zero", v, lo, hi, origin, span, p);
        mapped.emplace_back(v, p);
    }

    // Sorted by value, the pixels never step against the span's direction.
    std::sort(mapped.begin(), mapped.end());
    for (size_t i = 1; i < mapped.size(); ++i)
    {
        const int before = mapped[i - 1].second, after = mapped[i].second;
        RequirePixel(increasing ? before <= after : before >= after,
                     "larger values never step back", mapped[i].first, lo, hi, origin, span, after);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const int origin = in.Int();
    const long long span = in.Span();
    const int a = in.Int();
    const int b = in.Int();
    const double rawLo = in.Double();
    const double rawHi = in.Double();
    std::vector<double> values;
    while (!in.Empty() && values.size() < kMaxSamples)
        values.push_back(in.Double());

    int first, end;
    PickSlice(static_cast<int>(values.size()), a, b, &first, &end);
    double lo, hi;
    if (CheckFindMinMax(values, first, end, &lo, &hi))
    {
        // The panel's own use: a slice mapped over the range fitted to it stays in the span.
        const std::vector<double> slice(values.begin() + first, values.begin() + end);
        CheckAxisScale(slice, lo, hi, origin, span);
    }
    // Any range at all, however odd, with the hostile values themselves mapped too.
    values.push_back(rawLo);
    values.push_back(rawHi);
    CheckAxisScale(values, rawLo, rawHi, origin, span);
    return 0;
}
