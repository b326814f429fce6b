// Counts, durations and seeds of the long runs and storms, from the environment.
#pragma once

#include <string>
#include <vector>

// The test command runs the defaults; scripts/soak.sh sets the variables for the long versions.
class SoakSettings
{
public:
    // The variable as a whole number, or fallback if it is unset or not a whole number.
    static long long Number(const char* name, long long fallback);
    // The variable's words, separated by spaces or commas; none if it is unset.
    static std::vector<std::string> Words(const char* name);

private:
    static std::string Text(const char* name);
};
