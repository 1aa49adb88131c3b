// A child run on Windows' own calls: the program from a folder named beyond ASCII, each argument
// whole through the command line (spaces, quotes, backslashes, other scripts), its exit code,
// and one ended on request.
#include "platform/replay/CChildProgram.h"
#include "tests/windows/CWinTempDir.h"

#include <gtest/gtest.h>

namespace
{
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> a;
    size_t i = 0;
    for (size_t n; (n = strText.find('\n', i)) != std::string::npos; i = n + 1)
    {
        a.push_back(strText.substr(i, n - i));
    }
    return a;
}
} // namespace

TEST(WindowsChildProgram, ArgumentsArriveWholeFromAFolderBeyondAscii)
{
    const std::string strOwn = CChildProgram::OwnPath();
    ASSERT_NE(strOwn.find("kit_tests_windows.exe"), std::string::npos) << strOwn;
    CWinTempDir dir("Café ゲーム");
    const std::string strEcho = dir.File("child_echo.exe");
    ASSERT_TRUE(CopyFileW(CWinText::Wide(CWinText::DirOf(strOwn) + "\\child_echo.exe").c_str(),
                          CWinText::Wide(strEcho).c_str(), FALSE));
    CWinTempDir out;
    ASSERT_EQ(_wputenv_s(L"STARCATCH_CHILD_ECHO", CWinText::Wide(out.File("echo")).c_str()), 0);
    ASSERT_EQ(_wputenv_s(L"STARCATCH_CHILD_HOLD", CWinText::Wide(out.File("go")).c_str()), 0);
    ASSERT_EQ(_wputenv_s(L"STARCATCH_CHILD_EXIT", L"3"), 0);
    out.Write("go", "");
    const std::vector<std::string> astrArg = {
        "--replay", dir.File("リプレイ 1.keys"), "", "say \"hi\"", "C:\\x\\", "%PATH%", "a^b&c"};
    CChildProgram child;
    std::string strError;
    ASSERT_TRUE(child.Start(strEcho, astrArg, strError)) << strError;
    int nCode = -1;
    while (!child.Wait(1000, nCode))
    {
    }
    EXPECT_EQ(nCode, 3);
    EXPECT_EQ(Lines(out.Read("echo")), astrArg);

    // Held until ended: Stop ends it at once.
    std::filesystem::remove(std::filesystem::path(CWinText::Wide(out.File("go"))));
    ASSERT_TRUE(child.Start(strEcho, {}, strError)) << strError;
    EXPECT_FALSE(child.Wait(50, nCode));
    child.Stop();
    EXPECT_FALSE(child.IsRunning());
    EXPECT_FALSE(child.Start(dir.File("none.exe"), {}, strError));
    EXPECT_NE(strError.find("none.exe"), std::string::npos) << strError;
    for (const wchar_t* lpName :
         {L"STARCATCH_CHILD_ECHO", L"STARCATCH_CHILD_HOLD", L"STARCATCH_CHILD_EXIT"})
    {
        _wputenv_s(lpName, L"");
    }
}
