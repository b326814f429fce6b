// Reads the soak settings from the process environment.
#include "support/SoakSettings.h"

#include <windows.h>

#include <cstdlib>

// Reads every setting through Text, which turns an unset, empty or overlong variable into an empty
// string; Number then gives its fallback and Words gives no words.
std::string SoakSettings::Text(const char* name)
{
    char value[1024] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    // If the value does not fit, the call returns the size it needs, which is never below the
    // buffer's.
    return length > 0 && length < sizeof(value) ? std::string(value, length) : std::string();
}

long long SoakSettings::Number(const char* name, long long fallback)
{
    const std::string text = Text(name);
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up: "12x" leaves end at the x and gives the fallback.
    return !text.empty() && *end == '\0' ? value : fallback;
}

std::vector<std::string> SoakSettings::Words(const char* name)
{
    const std::string text = Text(name);
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" ,", at)) != std::string::npos)
    {
        const size_t end = text.find_first_of(" ,", at);
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}
