#pragma once

#include "platform/store/CSettingsTable.h"

#include <string>

// How the options screen names a setting, shows its value and steps it with Left and Right.
class CSettingSteps
{
  public:
    // "Full screen", "Recordings kept"; a row the menu does not know is named from its key.
    static std::string Label(const CSettingInfo& info);
    // "on" or "off" for a kBool row, the value as it stands for the others.
    static std::string ValueText(const CSettingInfo& info, const std::string& strValue);
    // The value one step up (nDirection 1) or down (-1). Whole numbers stop at their range's
    // ends, in steps that grow with the number (1, 2 ... 10, 15 ... 50, 60 ... 100, 200 ...);
    // a kBool row turns over and a kChoice row goes round its words.
    static std::string Step(const CSettingInfo& info, const std::string& strValue, int nDirection);
};
