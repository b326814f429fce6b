// A copy of a series of doubles that ends right where an inaccessible page begins.
#pragma once

#include <vector>

// Reading one element past the end faults at once, so a test proves that code under test
// stays inside [first, end) even where a stray read would otherwise go unnoticed.
class GuardedArray
{
public:
    explicit GuardedArray(const std::vector<double>& values);
    ~GuardedArray();
    GuardedArray(const GuardedArray&) = delete;
    GuardedArray& operator=(const GuardedArray&) = delete;

    // The first element; for an empty series, the start of the guard page itself.
    const double* Data() const { return m_pData; }

private:
    void* m_pBase = nullptr;
    const double* m_pData = nullptr;
};
