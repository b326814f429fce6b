// The benchmark's output: named series of samples and notes, one line each, for bench/report/report.py.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Lines are tab-separated:
//   sample <name> <unit> <v1> <v2> ...   every sample of one measurement, in the order taken;
//   note   <name> <text>                 a fact about the run (sizes, checks).
// Series measured in alternation keep the same sample count, so their ratios can be paired.
class SampleLog
{
public:
    explicit SampleLog(std::FILE* out) : m_out(out) {}

    void Samples(const std::string& name, const std::string& unit,
                 const std::vector<double>& values);
    void Note(const std::string& name, const std::string& text);

private:
    std::FILE* m_out;
};
