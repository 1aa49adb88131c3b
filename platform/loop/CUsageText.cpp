/*
 * Builds the key and settings tables of the documentation as terminal help, markdown or roff. Keys
 * and Settings each walk their rows once, taken from the action and settings tables, and choose
 * the layout by eForm. Terminal rows go through Columns, which wraps them; markdown key names go
 * through Code, and roff text through Roff. A kTie put in by Keys has to be turned back into a
 * space by Untied before the text leaves.
 */
#include "platform/loop/CUsageText.h"

#include "platform/input/CGameAction.h"
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "platform/store/CSettingsTable.h"

#include <algorithm>
#include <vector>

namespace
{
using EForm = CUsageText::EForm;
constexpr size_t kColumn = 28; // where --help's second column starts
constexpr size_t kWidth = 80;
// A space --help never breaks a line at ("[Keys] Up"), a plain space in every text made.
constexpr char kTie = '\x01';

// An action's default keys or pad buttons by their names, apart by ", ".
std::string Names(const CGameAction& action, bool bPad)
{
    std::string strNames;
    for (int i = 0; i < CGameAction::kMaxKeys; ++i)
    {
        const int nKey = bPad ? action.anPad[i] : action.anKey[i];
        // An empty slot is 0 for a key but negative for a pad button, so the two need different
        // tests. The first empty slot ends the list, and names after a gap would not be printed.
        if (bPad ? nKey < 0 : nKey == 0)
        {
            break;
        }
        const CKeyInfo* lpInfo = bPad ? nullptr : CKeys::Find(nKey);
        const char* lpName = bPad ? CPadDevice::NameOf(nKey) : lpInfo ? lpInfo->lpName : nullptr;
        // A null name must not reach std::string, so a code without a name shows as "?".
        strNames += std::string(strNames.empty() ? "" : ", ") + (lpName ? lpName : "?");
    }
    return strNames;
}

// "a, b" as markdown code: "`a`, `b`".
std::string Code(const std::string& strNames)
{
    if (strNames.empty())
    {
        return "none";
    }
    std::string strOut;
    for (size_t i = 0; i <= strNames.size();)
    {
        // With "Up, W" the first search gives 2 and i moves to 4; the next finds nothing, so nEnd
        // is the size, 5, and i becomes 7, which ends the loop.
        const size_t nEnd = std::min(strNames.find(", ", i), strNames.size());
        strOut += (strOut.empty() ? "`" : ", `") + strNames.substr(i, nEnd - i) + "`";
        i = nEnd + 2;
    }
    return strOut;
}

// Text for roff: a backslash written as one, a line never starting with a control character.
std::string Roff(const std::string& strText)
{
    std::string strOut;
    for (char c : strText)
    {
        strOut += c == '\\' ? std::string("\\e") : std::string(1, c);
    }
    // Only the first character is looked at, so strText is taken to be a single line. The \& put
    // before it has no width and prints nothing.
    if (!strOut.empty() && (strOut[0] == '.' || strOut[0] == '\''))
    {
        strOut.insert(0, "\\&");
    }
    return strOut;
}

// The text without its ties.
std::string Untied(std::string strText)
{
    std::replace(strText.begin(), strText.end(), kTie, ' ');
    return strText;
}

// Two columns as --help lays them out: the left one, then the right one from kColumn (on the
// next line where the left one reaches it), wrapped at word boundaries within kWidth.
std::string Columns(const std::string& strLeft, const std::string& strRight)
{
    std::string strOut = "  " + strLeft;
    // The 1 keeps at least one space between the columns: after the indent of two, a left text of
    // 25 characters still shares the line, and one of 26 sends the right text to the next.
    if (strOut.size() + 1 > kColumn)
    {
        strOut += "\n";
        strOut += std::string(kColumn, ' ');
    }
    else
    {
        strOut += std::string(kColumn - strOut.size(), ' ');
    }
    size_t nLine = kColumn;
    size_t i = 0;
    while (i < strRight.size())
    {
        const size_t nEnd = std::min(strRight.find(' ', i), strRight.size());
        const std::string strWord = strRight.substr(i, nEnd - i);
        // The 1 is the space before the word: at nLine 70 a word of 9 characters ends at 80 and
        // stays, one of 10 wraps. The first test keeps a word too long for the column from leaving
        // an empty line before it.
        if (nLine > kColumn && nLine + 1 + strWord.size() > kWidth)
        {
            strOut += "\n" + std::string(kColumn, ' ');
            nLine = kColumn;
        }
        else if (nLine > kColumn)
        {
            strOut += ' ';
            ++nLine;
        }
        strOut += strWord;
        nLine += strWord.size();
        i = nEnd + 1;
    }
    // Ties turn into spaces only after the wrapping, which looks for plain spaces and so took the
    // tied words as one.
    return Untied(strOut) + "\n";
}

struct CKeyRow
{
    std::string strAction; // "" for the loop's own pause
    std::string strKeys, strPad, strHelp;
};

std::vector<CKeyRow> KeyRows()
{
    std::vector<CKeyRow> aRow;
    for (const CGameAction& action : CGameActions::Get())
    {
        aRow.push_back({action.lpName, Names(action, false), Names(action, true), action.lpHelp});
    }
    const CGameAction& pause = CKeyMap::GetPause();
    // The empty action name marks the pause row; Keys tests for it to leave out the [Keys] entry
    // and to write "(pause)" in markdown.
    aRow.push_back({"", Names(pause, false), Names(pause, true), pause.lpHelp});
    return aRow;
}

std::string PlacesText(unsigned nPlaces)
{
    const bool bDesktop = (nPlaces & CSettingInfo::kDesktop) != 0;
    const bool bPage = (nPlaces & CSettingInfo::kPage) != 0;
    return bDesktop && bPage ? "window, page" : bDesktop ? "window" : "page";
}
} // namespace

std::string CUsageText::Keys(EForm eForm)
{
    std::string strOut;
    if (eForm == EForm::kMarkdown)
    {
        strOut = "| Action | Keys | Gamepad | What it does |\n|---|---|---|---|\n";
    }
    for (const CKeyRow& row : KeyRows())
    {
        const std::string strAction = row.strAction.empty() ? "" : "`" + row.strAction + "`";
        // What --help and the manual page say after the help: the pad's buttons, the name.
        std::string strAfter = row.strPad.empty() ? "" : "gamepad: " + row.strPad;
        // For an action Up on PadA this gives "gamepad: PadA; [Keys] Up", with the tie between the
        // last two words.
        if (!row.strAction.empty())
        {
            strAfter +=
                (strAfter.empty() ? "" : "; ") + (std::string("[Keys]") + kTie + row.strAction);
        }
        switch (eForm)
        {
        case EForm::kTerminal:
            strOut += Columns(row.strKeys, row.strHelp + " (" + strAfter + ")");
            break;
        case EForm::kMarkdown:
            strOut += "| " + (strAction.empty() ? "(pause)" : strAction) + " | " +
                      Code(row.strKeys) + " | " + Code(row.strPad) + " | " + row.strHelp + " |\n";
            break;
        case EForm::kRoff:
            // Columns is not used here, so the tie has to be taken out first, or its control byte
            // would end up in the manual page.
            strOut += ".TP\n.B " + Roff(row.strKeys) + "\n" + Roff(row.strHelp) + " (" +
                      Roff(Untied(strAfter)) + ").\n";
            break;
        }
    }
    return strOut;
}

std::string CUsageText::Settings(EForm eForm, unsigned nPlaces)
{
    std::string strOut;
    if (eForm == EForm::kMarkdown)
    {
        strOut = "| Section | Key | Values | Default | Where | What it sets |\n"
                 "|---|---|---|---|---|---|\n";
    }
    for (const CSettingInfo& info : CSettingsTable::Rows())
    {
        // One shared place is enough: asking for both window and page lists the settings of
        // either.
        if ((info.nPlaces & nPlaces) == 0)
        {
            continue;
        }
        const std::string strRange = CSettingsTable::RangeText(info);
        const std::string strHelp = info.lpHelp;
        switch (eForm)
        {
        case EForm::kTerminal:
            strOut += Columns(std::string("[") + info.lpSection + "] " + info.lpKey,
                              strRange + " (default " + info.lpDefault + "): " + strHelp);
            break;
        case EForm::kMarkdown:
            // The Where column names the setting's own places, even those the caller did not ask
            // for.
            strOut += std::string("| `") + info.lpSection + "` | `" + info.lpKey + "` | " +
                      strRange + " | `" + info.lpDefault + "` | " + PlacesText(info.nPlaces) +
                      " | " + strHelp + " |\n";
            break;
        case EForm::kRoff:
            // The .BR macro sets its arguments in bold and roman by turns: key, section and
            // default come out bold, the text between them roman. The quotes hold each roman piece
            // together as one argument, spaces included.
            strOut += std::string(".TP\n.BR ") + info.lpKey + " \" (section \" " + info.lpSection +
                      " \"; " + Roff(strRange) + ", default \" " + info.lpDefault + " )\n" +
                      Roff(strHelp) + ".\n";
            break;
        }
    }
    return strOut;
}
