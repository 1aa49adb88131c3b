#include "platform/replay/CChildProgram.h"

// Windows hands a program one line, which its C runtime splits by the rules written here
// backwards: a portable file, so the rules are tested on every system.

namespace
{
void AppendQuoted(std::string& strLine, const std::string& strArg)
{
    if (!strArg.empty() && strArg.find_first_of(" \t\n\v\"") == std::string::npos)
    {
        strLine += strArg;
        return;
    }
    strLine += '"';
    size_t nSlashes = 0;
    for (const char c : strArg)
    {
        if (c == '\\')
        {
            ++nSlashes;
            continue;
        }
        // Backslashes count only before a quote: there each is doubled, and the quote escaped.
        strLine.append(c == '"' ? nSlashes * 2 + 1 : nSlashes, '\\');
        strLine += c;
        nSlashes = 0;
    }
    strLine.append(nSlashes * 2, '\\'); // before the closing quote
    strLine += '"';
}
} // namespace

std::string CChildProgram::CommandLine(const std::string& strProgram,
                                       const std::vector<std::string>& astrArg)
{
    // The program's name is read up to its closing quote, backslashes as they are; a path
    // holds no quote.
    std::string strLine = "\"" + strProgram + "\"";
    for (const std::string& strArg : astrArg)
    {
        strLine += ' ';
        AppendQuoted(strLine, strArg);
    }
    return strLine;
}
