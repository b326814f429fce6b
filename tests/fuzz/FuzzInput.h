// Typed values read off the front of a fuzzer's input, with the values that matter close at hand.
#pragma once

#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// One byte picks either a value from a short list of the ones that code tends to get wrong
// (so the fuzzer need not find their bit patterns) or, past the list, raw bits from the bytes
// that follow. Reading past the input's end gives zeros, so every input decodes.
class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Empty() const { return m_pos >= m_size; }

    uint8_t Byte() { return Empty() ? 0 : m_data[m_pos++]; }

    double Double()
    {
        // One line for each kind of value.
        // clang-format off
        static const double kSpecial[] = {
            0.0, -0.0, 1.0, -1.0, 0.5, 3.0,
            std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
            DBL_MAX, -DBL_MAX, DBL_MAX / 2, DBL_MIN, -DBL_MIN,
            std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
            134217727.0, 2147483648.0, -2147483649.0, 4294967296.0, 9007199254740993.0, 1e300,
        };
        // clang-format on
        const uint8_t pick = Byte();
        if (pick < sizeof(kSpecial) / sizeof(kSpecial[0]))
            return kSpecial[pick];
        return Raw<double>();
    }

    int Int()
    {
        static const int kSpecial[] = {
            0, 1, -1, 2, 4, 96, 280, -92, 134217727, -134217727, INT_MAX, INT_MIN, INT_MAX - 1,
        };
        const uint8_t pick = Byte();
        if (pick < sizeof(kSpecial) / sizeof(kSpecial[0]))
            return kSpecial[pick];
        return Raw<int>();
    }

    // A span between two int edges, as wide as their 64-bit difference reaches: -(2^32 - 1) to
    // 2^32 - 1. Int()'s listed values come first, at the same picks, so that a saved input picks
    // the same span; then spans beyond int, then raw bits taken into that range.
    long long Span()
    {
        // clang-format off
        static const long long kSpecial[] = {
            0, 1, -1, 2, 4, 96, 280, -92, 134217727, -134217727, INT_MAX, INT_MIN, INT_MAX - 1,
            // beyond int: from one limit to the other either way, and one past each limit
            kWidest, -kWidest, kWidest - 1, 1LL << 31, -(1LL << 31) - 1,
        };
        // clang-format on
        const uint8_t pick = Byte();
        if (pick < sizeof(kSpecial) / sizeof(kSpecial[0]))
            return kSpecial[pick];
        const long long raw = Raw<long long>();
        const long long count = 2 * kWidest + 1;
        return (raw % count + count) % count - kWidest;
    }

    static constexpr long long kWidest = (1LL << 32) - 1; // INT_MAX - INT_MIN

private:
    template <typename T>
    T Raw()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes)
            b = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};
