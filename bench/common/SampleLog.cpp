// Writes samples and notes as tab-separated lines.
#include "bench/common/SampleLog.h"

// Writes one tab-separated line a call and flushes it, so finished results survive a run that ends
// early. Names and texts must hold no tab or newline.
void SampleLog::Samples(const std::string& name, const std::string& unit,
                        const std::vector<double>& values)
{
    std::fprintf(m_out, "sample\t%s\t%s", name.c_str(), unit.c_str());
    for (double v : values)
        std::fprintf(m_out, "\t%.6g", v);
    std::fprintf(m_out, "\n");
    std::fflush(m_out);
}

void SampleLog::Note(const std::string& name, const std::string& text)
{
    std::fprintf(m_out, "note\t%s\t%s\n", name.c_str(), text.c_str());
    std::fflush(m_out);
}
