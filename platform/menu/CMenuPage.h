#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One screen of the pause menu as it is shown: a title, rows (a label, and a value that Left
// and Right step, shown between arrows), the row chosen, and a line of help or news below.
struct CMenuPage
{
    struct CRow
    {
        std::string strLabel;
        std::string strValue;
        bool bStepped = false; // the value steps with Left and Right
    };
    std::string strTitle;
    std::vector<CRow> aRow;
    size_t nCursor = 0;
    std::string strNote;
    int nValueX = 0; // where the values start, 0 for the usual place
};
