// Guarded series: committed pages for the values, then one page that may not be touched.
#include "support/GuardedArray.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

GuardedArray::GuardedArray(const std::vector<double>& values)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    const size_t bytes = values.size() * sizeof(double);
    const size_t dataPages = (bytes + page - 1) / page;
    const size_t total = (dataPages + 1) * page;

    m_pBase = VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (m_pBase == nullptr)
        throw std::runtime_error("GuardedArray: no pages");
    char* const pGuard = static_cast<char*>(m_pBase) + dataPages * page;
    DWORD oldProtect;
    if (!VirtualProtect(pGuard, page, PAGE_NOACCESS, &oldProtect))
    {
        // The destructor never runs for a throwing constructor.
        VirtualFree(m_pBase, 0, MEM_RELEASE);
        throw std::runtime_error("GuardedArray: no guard page");
    }

    double* const pData = reinterpret_cast<double*>(pGuard - bytes);
    if (bytes > 0)
        std::memcpy(pData, values.data(), bytes);
    m_pData = pData;
}

GuardedArray::~GuardedArray()
{
    VirtualFree(m_pBase, 0, MEM_RELEASE);
}
