// The README's tables and the manual page's sections say what the settings table and the
// game's actions say. STARCATCH_UPDATE_TEXTS=1 writes them from the tables instead, after a
// change of a table (CONTRIBUTING.md, Tests).
#include "Starcatch/CActionTable.h"
#include "platform/loop/CUsageText.h"
#include "platform/store/CSettingsTable.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{
using EForm = CUsageText::EForm;

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string, which
// the test then reports as a missing block.
std::string ReadSource(const std::string& strName)
{
    std::ifstream in(std::string(STARCATCH_SOURCE_DIR "/") + strName, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The first line where two texts differ, both sides shown.
std::string FirstDifference(const std::string& strHave, const std::string& strWant)
{
    std::istringstream have(strHave), want(strWant);
    std::string strH, strW;
    for (int nLine = 1;; ++nLine)
    {
        const bool bH = static_cast<bool>(std::getline(have, strH));
        const bool bW = static_cast<bool>(std::getline(want, strW));
        if (!bH && !bW)
        {
            return "";
        }
        // The first test catches a text that is merely the beginning of the other: its side is
        // shown as "(the end)".
        if (bH != bW || strH != strW)
        {
            return "line " + std::to_string(nLine) + " of the block is\n  " +
                   (bH ? strH : "(the end)") + "\nand the tables make it\n  " +
                   (bW ? strW : "(the end)");
        }
    }
}

// One generated passage: the file that holds it, the name in its markers, and the text the tables
// give for it now.
struct CBlock
{
    const char* lpFile;
    const char* lpName;
    std::string strWant;
};
} // namespace

TEST(Texts, TheReadmeAndTheManualPageSayWhatTheTablesSay)
{
    // Has to come before the blocks are built, as the key tables are made from the installed
    // actions.
    CActionTable::Install();
    // The README lists the settings of both the desktop and the page, the manual page those of the
    // desktop alone.
    const unsigned nBoth = CSettingInfo::kDesktop | CSettingInfo::kPage;
    const CBlock aBlock[] = {
        {"README.md", "keys", CUsageText::Keys(EForm::kMarkdown)},
        {"packaging/starcatch.6.in", "keys", CUsageText::Keys(EForm::kRoff)},
        {"README.md", "settings", CUsageText::Settings(EForm::kMarkdown, nBoth)},
        {"packaging/starcatch.6.in", "settings",
         CUsageText::Settings(EForm::kRoff, CSettingInfo::kDesktop)},
    };
    const char* lpUpdate = std::getenv("STARCATCH_UPDATE_TEXTS");
    const bool bUpdate = lpUpdate && std::string(lpUpdate) == "1";
    for (const CBlock& block : aBlock)
    {
        // The file's ending picks the comment form of the markers: roff comments for the manual
        // page's template, HTML comments for Markdown. Neither form shows in the rendered text.
        const bool bRoff = std::string(block.lpFile).ends_with(".in");
        const std::string strBegin = std::string(bRoff ? ".\\\" " : "<!-- ") +
                                     "made from the tables: " + block.lpName +
                                     (bRoff ? "\n" : " -->\n");
        const std::string strEnd = std::string(bRoff ? ".\\\" " : "<!-- ") + "end of " +
                                   block.lpName + (bRoff ? "\n" : " -->\n");
        // Read again for each block. Two blocks share a file, and in an update the second has to
        // start from what the first has just written, or it would undo that change.
        std::string strText = ReadSource(block.lpFile);
        const size_t nBegin = strText.find(strBegin);
        // The search starts at the opening marker, so an end marker further up is not taken. If
        // the opening marker is missing, this finds nothing either.
        const size_t nEnd = strText.find(strEnd, nBegin);
        ASSERT_TRUE(nBegin != std::string::npos && nEnd != std::string::npos)
            << block.lpFile << " has no block \"" << block.lpName << "\" (" << strBegin << " ... "
            << strEnd << ")";
        // The body lies strictly between the markers. They survive a replacement, and the next run
        // finds the block again.
        const size_t nBody = nBegin + strBegin.size();
        const std::string strHave = strText.substr(nBody, nEnd - nBody);
        // A block that already matches is not rewritten and goes on to the comparison below, which
        // it passes.
        if (bUpdate && strHave != block.strWant)
        {
            strText.replace(nBody, nEnd - nBody, block.strWant);
            std::ofstream out(std::string(STARCATCH_SOURCE_DIR "/") + block.lpFile,
                              std::ios::binary);
            ASSERT_TRUE(out << strText) << "cannot write " << block.lpFile;
            // Skips the comparison, because strHave still holds the old text. The stream closes at
            // the end of this scope, before the next block reads the file.
            continue;
        }
        EXPECT_EQ(FirstDifference(strHave, block.strWant), "")
            << block.lpFile << ", block \"" << block.lpName
            << "\", differs from the tables (STARCATCH_UPDATE_TEXTS=1 writes it)";
    }
}
