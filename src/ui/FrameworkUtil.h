#pragma once

#include <string>

// The money text every screen shows, with decimals as the data manager's setting says.
class FrameworkUtil {
public:
    static std::string ShortStr(double num);
    static std::string ShortStr(float num);
};
