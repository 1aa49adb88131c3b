// The player's [Keys] lines on arbitrary text: a binding is read, or left out with one short
// line, and what is read writes back as lines that read the same.
#include "Starcatch/CActionTable.h"
#include "platform/input/CKeyBindings.h"
#include "platform/store/CIniText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize)
{
    const std::string strText(reinterpret_cast<const char*>(lpData), nSize);
    CActionTable::Install();
    // As a section of a settings file, and as the lines of a recording's header.
    std::vector<std::string> astrLine = CIniText::SectionLines("[Keys]\n" + strText, "Keys");
    CKeyBindings bindings;
    std::string strWarning;
    if (!bindings.Parse(astrLine, strWarning) &&
        (strWarning.rfind("left out ", 0) != 0 || strWarning.find('\n') != std::string::npos ||
         strWarning.size() > 2000))
    {
        std::abort();
    }
    CKeyBindings again;
    std::string strAgain;
    if (!again.Parse(bindings.ToLines(), strAgain) || again.ToLines() != bindings.ToLines())
    {
        std::abort();
    }
    return 0;
}
