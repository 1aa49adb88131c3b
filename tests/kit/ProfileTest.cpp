/*
 * Checks how CProfile looks up and changes values in ini text, and how it carries those changes to
 * a real file. The first tests work on strings with FindValue and SetValue; most later ones write
 * a file into a temporary directory, go through GetInt, WriteString or Write, and compare the
 * bytes on disk. Write reports whether it replaced the file, wrote in place, refused or failed,
 * with a reason in a string. Permissions, foreign owners, a full disk, a kill and competing
 * processes are set up with real system calls, so several tests take different paths for root and
 * for an ordinary user.
 */
#include "platform/store/CFileLocator.h"
#include "platform/store/CProfile.h"
#include "tests/CAsOrdinaryUser.h"
#include "tests/CSmallDisk.h"
#include "tests/CTempDir.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// A missing key and an empty value both come back as 0, and ParseInt is not called for either. In
// the tables below an expected 0 therefore means "nothing usable".
int Read(const std::string& strContent)
{
    std::string v;
    return CProfile::FindValue(strContent, "Info", "PlayMaxStage", v) && !v.empty()
               ? CProfile::ParseInt(v)
               : 0;
}
} // namespace

TEST(Profile, ReadsLikeTheWindowsProfileFunctions)
{
    // Some rows fix less obvious rules: 4294967299 is 2^32 + 3 and so wraps to 3; the lookup ends
    // with the first [Info], even if the key stands in a second one; text after the digits is
    // ignored.
    const struct
    {
        const char* lpName;
        // A std::string with an explicit length, because the garbage row holds zero bytes that
        // would end a C string early.
        std::string strContent;
        int nExpected;
    } aCase[] = {
        {"plain", "[Info]\nPlayMaxStage=3\n", 3},
        {"CRLF", "[Info]\r\nPlayMaxStage=4\r\n", 4},
        {"CR only", "[Info]\rPlayMaxStage=5\r", 5},
        {"byte-order mark", "\xEF\xBB\xBF[Info]\r\nPlayMaxStage=6\r\n", 6},
        {"names without regard to case", "[info]\nplaymaxstage=2\n", 2},
        {"blanks around names and values", "  [ Info ]  \n\t PlayMaxStage \t=\t 7 \n", 7},
        {"trailing text", "[Info]\nPlayMaxStage=7abc\n", 7},
        {"trailing comment", "[Info]\nPlayMaxStage=5 ; note\n", 5},
        {"no number", "[Info]\nPlayMaxStage=abc\n", 0},
        {"empty key", "[Info]\n=abc\nPlayMaxStage=\n", 0},
        {"quoted", "[Info]\nPlayMaxStage=\"8\"\n", 8},
        {"single quotes", "[Info]\nPlayMaxStage='8'\n", 8},
        {"sign", "[Info]\nPlayMaxStage=+3\n", 3},
        {"negative", "[Info]\nPlayMaxStage=-4\n", -4},
        {"beyond 32 bits wraps", "[Info]\nPlayMaxStage=4294967299\n", 3},
        {"first key wins", "[Info]\nPlayMaxStage=2\nPlayMaxStage=9\n", 2},
        {"first section wins", "[Info]\nOther=1\n[Info]\nPlayMaxStage=9\n", 0},
        {"key before any section", "PlayMaxStage=5\n[Info]\n", 0},
        {"other section", "[Other]\nPlayMaxStage=5\n", 0},
        {"line without equals", "[Info]\nPlayMaxStage\n", 0},
        {"commented out", "[Info]\n;PlayMaxStage=5\n", 0},
        {"empty file", "", 0},
        {"binary garbage", std::string("\0\xFF[\x01=\n\0\0", 8), 0},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(Read(c.strContent), c.nExpected) << c.lpName;
    }
}

TEST(Profile, WriteKeepsEveryOtherLine)
{
    // A replaced line keeps the file's own spelling of the key but loses the blanks around the
    // equals sign and at the end. A new key goes after the section's last entry, before the blank
    // line that parts it from the next section. A last line without an end gets one before
    // anything is added.
    const struct
    {
        const char* lpName;
        std::string strBefore;
        std::string strAfter;
    } aCase[] = {
        {"new file", "", "[Info]\nPlayMaxStage=4\n"},
        {"replace, CRLF kept",
         "; saved by the game\r\n[Display]\r\nMode=1\r\n\r\n[Info]\r\nplaymaxstage = 2 "
         "\r\nOther=x\r\n",
         "; saved by the "
         "game\r\n[Display]\r\nMode=1\r\n\r\n[Info]\r\nplaymaxstage=4\r\nOther=x\r\n"},
        {"key added to the section", "[Info]\r\nOther=x\r\n\r\n[Next]\r\nA=1\r\n",
         "[Info]\r\nOther=x\r\nPlayMaxStage=4\r\n\r\n[Next]\r\nA=1\r\n"},
        {"section added", "[Other]\nA=1", "[Other]\nA=1\n[Info]\nPlayMaxStage=4\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[Info]\nPlayMaxStage=1\n",
         "\xEF\xBB\xBF[Info]\nPlayMaxStage=4\n"},
        {"last line without line end", "[Info]\nOther=x", "[Info]\nOther=x\nPlayMaxStage=4\n"},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(CProfile::SetValue(c.strBefore, "Info", "PlayMaxStage", "4"), c.strAfter)
            << c.lpName;
        // Reads the result back with the lookup, so that the writer and the reader agree on where
        // the key stands.
        EXPECT_EQ(Read(CProfile::SetValue(c.strBefore, "Info", "PlayMaxStage", "4")), 4)
            << c.lpName;
    }
}

TEST(Profile, FileRoundTripAndNoLeftovers)
{
    CTempDir dir;
    const std::string strPath = dir.File("Starcatch.ini");
    // The file does not exist yet, so the default passed in comes back.
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 0);
    ASSERT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "3", strPath));
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 3);
    EXPECT_EQ(dir.Read("Starcatch.ini"), "[Info]\nPlayMaxStage=3\n");
    // Only the file itself: the temporary file was renamed over it.
    int nEntries = 0;
    // The iterator also returns names that begin with a dot, as the temporary files' names do, so
    // one left behind would be counted.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
    {
        ++nEntries;
    }
    EXPECT_EQ(nEntries, 1);
}

TEST(Profile, ReadOnlyFileAndDirectoryAreLeftAlone)
{
    CTempDir dir, ro;
    // The mode bits below do not hold root back, so the checks run as an ordinary user.
    AsOrdinaryUser(
        {dir.Path(), ro.Path()},
        [&]
        {
            dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=2\n");
            // The directory stays writable, so a rename over the file would succeed in spite of
            // its mode. The refusal has to come from looking at the file itself.
            chmod(dir.File("Starcatch.ini").c_str(), 0444);
            EXPECT_FALSE(
                CProfile::WriteString("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini")));
            EXPECT_EQ(dir.Read("Starcatch.ini"), "[Info]\nPlayMaxStage=2\n");
            // A read-only directory: nothing can be written, and reads behave as on a first run.
            chmod(ro.Path().c_str(), 0555);
            EXPECT_FALSE(
                CProfile::WriteString("Info", "PlayMaxStage", "0", ro.File("Starcatch.ini")));
            EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, ro.File("Starcatch.ini")), 0);
            EXPECT_FALSE(std::filesystem::exists(ro.File("Starcatch.ini")));
        });
}

TEST(Profile, ReadOnlyFileIsLeftAloneEvenForRoot)
{
    CTempDir dir;
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=2\n");
    chmod(dir.File("Starcatch.ini").c_str(), 0444);
    std::string strWhy;
    // Root could open this file for writing whatever its mode says, so the result shows that the
    // write permission bits are examined rather than left to the system call.
    EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini"), strWhy),
              CProfile::EWrite::Refused);
    EXPECT_EQ(strWhy, "the file is read-only");
    EXPECT_EQ(dir.Read("Starcatch.ini"), "[Info]\nPlayMaxStage=2\n");
}

TEST(Profile, ADirectoryThatRefusesTheTemporaryFileGetsAnInPlaceWrite)
{
    CTempDir dir;
    AsOrdinaryUser(
        {dir.Path()},
        [&]
        {
            dir.Write("Starcatch.ini", "; mine\r\n[Info]\r\nPlayMaxStage=2\r\n");
            // No new name can be made in the directory now, but the existing file can still be
            // opened for writing. That leaves the in-place write as the way to save.
            chmod(dir.Path().c_str(), 0555);
            std::string strWhy;
            EXPECT_EQ(
                CProfile::Write("Info", "PlayMaxStage", "3", dir.File("Starcatch.ini"), strWhy),
                CProfile::EWrite::InPlace);
            // The reason is filled in on a successful in-place write too: it tells why the
            // temporary file was not possible.
            EXPECT_NE(strWhy.find("temporary file"), std::string::npos) << strWhy;
            EXPECT_EQ(dir.Read("Starcatch.ini"), "; mine\r\n[Info]\r\nPlayMaxStage=3\r\n");
            EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 3);
            // Named by the current folder's own name, not ".".
            const std::filesystem::path before = std::filesystem::current_path();
            // The current directory belongs to the whole process, so it is put back right after
            // the write, before the message is checked.
            std::filesystem::current_path(dir.Path());
            EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "4", "Starcatch.ini", strWhy),
                      CProfile::EWrite::InPlace);
            std::filesystem::current_path(before);
            // The canonical path is compared because the temporary directory may itself be reached
            // through a symbolic link, while the message names the resolved folder.
            EXPECT_NE(strWhy.find("temporary file in " +
                                  std::filesystem::canonical(dir.Path()).string() + ": "),
                      std::string::npos)
                << strWhy;
            // Makes the directory writable again so that its contents can be removed.
            chmod(dir.Path().c_str(), 0755);
        });
}

TEST(Profile, ALinkPlantedByAnotherUserIsNotFollowed)
{
    // The victim's file elsewhere, and a shared directory where someone else left a link.
    CTempDir victim, shared;
    const std::string strVictim = victim.File("own.ini");
    victim.Write("own.ini", "keep=1\n");
    ASSERT_EQ(symlink(strVictim.c_str(), shared.File("Starcatch.ini").c_str()), 0);
    const uid_t nOther = geteuid() == 0 ? 65534 : geteuid() + 1;
    if (geteuid() == 0)
    {
        // As root: the link belongs to "nobody", the file to root.
        ASSERT_EQ(lchown(shared.File("Starcatch.ini").c_str(), nOther, nOther), 0);
        std::string strWhy;
        // Root could write the target without trouble; it is the link's owner that decides here.
        EXPECT_EQ(
            CProfile::Write("Info", "PlayMaxStage", "0", shared.File("Starcatch.ini"), strWhy),
            CProfile::EWrite::Refused);
        EXPECT_NE(strWhy.find("another user"), std::string::npos) << strWhy;
        EXPECT_EQ(victim.Read("own.ini"), "keep=1\n");
        // Nor read, by the game or for its recording.
        std::string strData;
        EXPECT_FALSE(CProfile::ReadText(shared.File("Starcatch.ini"), strData));
        EXPECT_EQ(CProfile::GetInt("keep", "keep", 7, shared.File("Starcatch.ini")), 7);
        // Root's own link is followed.
        ASSERT_EQ(lchown(shared.File("Starcatch.ini").c_str(), 0, 0), 0);
        EXPECT_TRUE(CProfile::ReadText(shared.File("Starcatch.ini"), strData));
        EXPECT_EQ(strData, "keep=1\n");
        // With root as the link's owner the same path is accepted, and the write lands in the file
        // the link points to: "keep=1" stays and the section is added after it.
        EXPECT_TRUE(
            CProfile::WriteString("Info", "PlayMaxStage", "0", shared.File("Starcatch.ini")));
        EXPECT_EQ(victim.Read("own.ini"), "keep=1\n[Info]\nPlayMaxStage=0\n");
        // Puts the victim's content and the link's foreign owner back, so that the second half
        // starts from the same state.
        victim.Write("own.ini", "keep=1\n");
        ASSERT_EQ(lchown(shared.File("Starcatch.ini").c_str(), nOther, nOther), 0);
    }
    // As an ordinary user, a link of root's in a directory the user may write.
    CTempDir other;
    ASSERT_EQ(symlink(strVictim.c_str(), other.File("Starcatch.ini").c_str()), 0);
    // Directory and file are opened to everyone, so that permissions cannot be what stops the
    // write below; the link's owner is left as the reason.
    chmod(victim.Path().c_str(), 0777);
    chmod(strVictim.c_str(), 0666);
    AsOrdinaryUser({other.Path()},
                   [&]
                   {
                       std::string strWhy;
                       struct stat st
                       {
                       };
                       lstat(other.File("Starcatch.ini").c_str(), &st);
                       if (st.st_uid == geteuid())
                       {
                           return; // not root: the link is this user's own, nothing to see
                       }
                       EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "0",
                                                 other.File("Starcatch.ini"), strWhy),
                                 CProfile::EWrite::Refused);
                       EXPECT_EQ(victim.Read("own.ini"), "keep=1\n");
                   });
}

TEST(Profile, ARewriteKeepsHardLinksOwnerAndMode)
{
    CTempDir dir;
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=1\n");
    chmod(dir.File("Starcatch.ini").c_str(), 0640);
    // A second name for the same inode. Renaming a new file over the first name would leave
    // backup.ini with the old content, so such a file has to be written in place.
    ASSERT_EQ(link(dir.File("Starcatch.ini").c_str(), dir.File("backup.ini").c_str()), 0);
    struct stat before
    {
    }, after{};
    stat(dir.File("Starcatch.ini").c_str(), &before);
    ASSERT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "2", dir.File("Starcatch.ini")));
    stat(dir.File("Starcatch.ini").c_str(), &after);
    // The same inode before and after shows that the file was written in place and not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(dir.Read("backup.ini"), "[Info]\nPlayMaxStage=2\n") << "the links stay joined";
    if (geteuid() != 0)
    {
        return;
    }
    // Root rewriting a player's file gives it back to the player, not to root.
    CTempDir home;
    home.Write("Starcatch.ini", "[Info]\nPlayMaxStage=1\n");
    // 0604 is an unlikely mode to arise by default, so finding it afterwards shows that it was
    // carried over. This file has a single name, unlike the one above.
    chmod(home.File("Starcatch.ini").c_str(), 0604);
    ASSERT_EQ(chown(home.File("Starcatch.ini").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "2", home.File("Starcatch.ini")));
    stat(home.File("Starcatch.ini").c_str(), &after);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    // The mask drops the file type bits, leaving the permissions with the set-id and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(home.Read("Starcatch.ini"), "[Info]\nPlayMaxStage=2\n");
}

TEST(Profile, StaleTemporaryFilesOfOursAreRemovedByTheNextWrite)
{
    CTempDir dir;
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=1\n");
    // Two minutes old, for both access and modification time; the file named fresh1 keeps its
    // current time and must survive for that reason.
    const timespec aOld[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    // One name per rule: AbC123 is old and ours and is to go; fresh1 is too new; held12 is locked;
    // other1 gets another owner when the test runs as root; the last belongs to a different ini
    // file.
    for (const char* lp : {".Starcatch.ini.AbC123", ".Starcatch.ini.fresh1",
                           ".Starcatch.ini.held12", ".Starcatch.ini.other1", ".Other.ini.AbC123"})
    {
        dir.Write(lp, "[Info]\nPlayMaxStage=1\n");
        if (std::string(lp) != ".Starcatch.ini.fresh1")
        {
            utimensat(AT_FDCWD, dir.File(lp).c_str(), aOld, 0);
        }
    }
    const bool bRoot = geteuid() == 0;
    if (bRoot)
    {
        ASSERT_EQ(chown(dir.File(".Starcatch.ini.other1").c_str(), 65534, 65534), 0);
    }
    // A copy still writing holds a lock on its temporary file.
    int fdHeld = open(dir.File(".Starcatch.ini.held12").c_str(), O_RDONLY);
    // A flock lock belongs to the open file description, not to the file's owner or the process. A
    // new open of this file in the child therefore still runs into it, although the child was
    // forked from the holder.
    ASSERT_EQ(flock(fdHeld, LOCK_EX), 0);
    pid_t pid = fork();
    if (pid == 0)
    {
        // _exit ends the child at once, so it neither goes on with the rest of the test nor
        // destroys the parent's directory object; the result travels in the exit status.
        _exit(CProfile::WriteString("Info", "PlayMaxStage", "2", dir.File("Starcatch.ini")) ? 0
                                                                                            : 1);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    // The lock must last until the child has finished, so the descriptor is closed after the wait.
    close(fdHeld);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File(".Starcatch.ini.AbC123")));
    EXPECT_TRUE(std::filesystem::exists(dir.File(".Starcatch.ini.fresh1")));
    EXPECT_TRUE(std::filesystem::exists(dir.File(".Starcatch.ini.held12")));
    // As root this file belongs to someone else and stays. As an ordinary user it could not be
    // given away, so it is one more old file of ours and is removed.
    EXPECT_EQ(std::filesystem::exists(dir.File(".Starcatch.ini.other1")), bRoot);
    EXPECT_TRUE(std::filesystem::exists(dir.File(".Other.ini.AbC123")));
    // A write that makes no temporary file (a hard-linked file is written in place) does not
    // search the directory: only a write that could leave one behind looks for them.
    dir.Write(".Starcatch.ini.Again1", "x");
    // Aged like the others, so that its survival is due to the kind of write and not to its time.
    utimensat(AT_FDCWD, dir.File(".Starcatch.ini.Again1").c_str(), aOld, 0);
    ASSERT_EQ(link(dir.File("Starcatch.ini").c_str(), dir.File("link.ini").c_str()), 0);
    EXPECT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "3", dir.File("Starcatch.ini")));
    EXPECT_EQ(dir.Read("link.ini"), "[Info]\nPlayMaxStage=3\n");
    EXPECT_TRUE(std::filesystem::exists(dir.File(".Starcatch.ini.Again1")));
}

TEST(Profile, Utf16FilesAreReadAndWrittenInTheirOwnEncoding)
{
    // Puts the byte-order mark first, FF FE or FE FF, then widens each ASCII character with a zero
    // byte after or before it: "A" becomes 41 00 or 00 41.
    auto Utf16 = [](const std::string& strAscii, bool bLittle)
    {
        std::string s = bLittle ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
        for (char c : strAscii)
        {
            s += bLittle ? std::string{c, '\0'} : std::string{'\0', c};
        }
        return s;
    };
    // A Japanese comment (U+65E5 U+672C) and a character beyond the BMP (U+1F600) survive.
    const std::string strExtraLe("\xE5\x65\x2C\x67\x3D\xD8\x00\xDE", 8);
    // The explicit length 8 keeps the zero byte in the data. The last four bytes are the surrogate
    // pair D83D DE00, which makes up U+1F600.
    for (bool bLittle : {true, false})
    {
        CTempDir dir;
        std::string strExtra = strExtraLe;
        if (!bLittle)
        {
            // Swaps bytes within each 16-bit unit. The units keep their order, since in big-endian
            // text too the high surrogate comes before the low one.
            for (size_t i = 0; i < strExtra.size(); i += 2)
            {
                std::swap(strExtra[i], strExtra[i + 1]);
            }
        }
        // The second piece brings its own byte-order mark, and substr(2) cuts it off, as the mark
        // belongs only at the start of the file.
        const std::string strBefore = Utf16("; ", bLittle) + strExtra +
                                      Utf16("\r\n[Info]\r\nPlayMaxStage=6\r\n", bLittle).substr(2);
        dir.Write("Starcatch.ini", strBefore);
        EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 6);
        ASSERT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "7", dir.File("Starcatch.ini")));
        EXPECT_EQ(dir.Read("Starcatch.ini"),
                  Utf16("; ", bLittle) + strExtra +
                      Utf16("\r\n[Info]\r\nPlayMaxStage=7\r\n", bLittle).substr(2))
            << (bLittle ? "little-endian" : "big-endian");
        // A new section goes in with the file's own line ends.
        ASSERT_TRUE(CProfile::WriteString("Other", "Key", "1", dir.File("Starcatch.ini")));
        EXPECT_EQ(
            dir.Read("Starcatch.ini"),
            Utf16("; ", bLittle) + strExtra +
                Utf16("\r\n[Info]\r\nPlayMaxStage=7\r\n[Other]\r\nKey=1\r\n", bLittle).substr(2));
    }
}

TEST(Profile, UnchangedContentIsNotRewritten)
{
    CTempDir dir;
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=0\n");
    struct stat before
    {
    };
    stat(dir.File("Starcatch.ini").c_str(), &before);
    // The value is already 0. The call must still report success, and the unchanged inode shows
    // that no new file was renamed into place.
    ASSERT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "0", dir.File("Starcatch.ini")));
    struct stat after
    {
    };
    stat(dir.File("Starcatch.ini").c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(Profile, AKillAtAnyMomentOfAWriteLeavesTheOldOrTheNewFile)
{
    CTempDir dir;
    const std::string strPath = dir.File("Starcatch.ini");
    // The two texts differ in one digit, so a cut, empty or mixed file equals neither of them.
    const std::string strA = "; kept\r\n[Display]\r\nMode=1\r\n[Info]\r\nPlayMaxStage=1\r\n";
    const std::string strB = "; kept\r\n[Display]\r\nMode=1\r\n[Info]\r\nPlayMaxStage=2\r\n";
    dir.Write("Starcatch.ini", strA);
    for (int nRound = 0; nRound < 60; ++nRound)
    {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            for (int i = 0;; ++i)
            {
                // The values alternate so that each finished write changes the file; writing the
                // same value again would be skipped. The first turn writes "2" over the 1 in strA.
                CProfile::WriteString("Info", "PlayMaxStage", i % 2 ? "1" : "2", strPath);
            }
        }
        // Spreads the kills over 200 to 3199 microseconds: round 0 waits 200, round 1 waits 579
        // and round 8 is back at 232, as 3032 % 3000 is 32.
        usleep(static_cast<useconds_t>(200 + (nRound * 379) % 3000));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up or finish a write.
        kill(pid, SIGKILL);
        // Once the child is reaped nothing else writes the file, and the read below sees its final
        // state.
        waitpid(pid, nullptr, 0);
        const std::string strNow = dir.Read("Starcatch.ini");
        ASSERT_TRUE(strNow == strA || strNow == strB) << "round " << nRound << ": " << strNow;
    }
}

TEST(Profile, ALargeFileIsReadWholeAndKeptOnWrite)
{
    CTempDir dir;
    std::string strBig = "[Notes]\n";
    while (strBig.size() < (size_t{10} << 20))
    {
        // The current length goes into the name, which makes each key different.
        strBig += "Line" + std::to_string(strBig.size()) + "=some text that fills the file\n";
    }
    // The wanted section stands behind more than 10 MiB of notes, so a read that stopped early
    // would miss it and give the default.
    dir.Write("Starcatch.ini", strBig + "[Info]\nPlayMaxStage=4\n");
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 4);
    ASSERT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini")));
    EXPECT_EQ(dir.Read("Starcatch.ini"), strBig + "[Info]\nPlayMaxStage=5\n");
}

TEST(Profile, ADirectoryInPlaceOfTheFileIsLeftAlone)
{
    CTempDir dir;
    std::filesystem::create_directory(dir.File("Starcatch.ini"));
    // The path exists but cannot be read as a file, and the lookup falls back to the default just
    // as for a missing one.
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 0);
    EXPECT_FALSE(CProfile::WriteString("Info", "PlayMaxStage", "0", dir.File("Starcatch.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("Starcatch.ini")));
}

TEST(Profile, AnUnchangedFileIsNotReadAgainButAnEditIsSeenAtOnce)
{
    CTempDir dir;
    const std::string strPath = dir.File("Starcatch.ini");
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=3\n");
    // A file older than the clock's granularity, as the store's file usually is.
    auto Age = [&](time_t nAgo)
    {
        // The first entry is the access time and the second the modification time. The nanoseconds
        // give the latter an exact value other than a whole second.
        const timespec aTime[2] = {{time(nullptr) - nAgo, 0}, {time(nullptr) - nAgo, 123456789}};
        utimensat(AT_FDCWD, strPath.c_str(), aTime, 0);
    };
    Age(60);
    // This first read fills what is kept in memory; the counter is taken after it, so the loop
    // must add nothing.
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 3);
    const unsigned long nReads = CFileLocator::GetReadCount();
    for (int i = 0; i < 60; ++i)
    {
        EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 3);
    }
    EXPECT_EQ(CFileLocator::GetReadCount(), nReads)
        << "a second of the title's reads opened the file";
    // Another program edits it in place: same size, same inode, a new time.
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=5\n");
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 5);
    // Edited again, same size, with an old time put back by hand: the stat differs from the
    // one kept with the last read (a file changed in the last seconds is never trusted).
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=6\n");
    Age(60);
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 6);
    // Replaced by a rename (a new inode), and removed.
    dir.Write("new.ini", "[Info]\nPlayMaxStage=7\n");
    // The rename puts another inode under the same path, so the kept stat no longer matches
    // although the path does.
    ASSERT_EQ(rename(dir.File("new.ini").c_str(), strPath.c_str()), 0);
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 7);
    std::filesystem::remove(strPath);
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 0);
    // A write that changes nothing does not read the file either.
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=0\n");
    Age(60);
    // Brings the current content into memory, and the file is old enough to be relied on. The
    // write can then compare with what is kept and find nothing to do.
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 0);
    const unsigned long nBefore = CFileLocator::GetReadCount();
    EXPECT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "0", strPath));
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 0);
    EXPECT_EQ(CFileLocator::GetReadCount(), nBefore);
}

namespace
{
// A file of exactly nSize bytes: an [Info] section, another section, and a last line that must
// survive every write.
std::string FileOf(size_t nSize)
{
    // These 21 bytes and the 15 of the last line are the least the result can hold, so a smaller
    // nSize still gives 36 bytes.
    std::string s = "[Info]\nfoo=1\n[Other]\n";
    const std::string strLast = "last=IMPORTANT\n";
    while (s.size() + strLast.size() < nSize)
    {
        // A filler line has up to 60 characters and its line end; the last is shortened to fit.
        // For 4096 bytes, 4060 are left to fill: 66 lines of 61 bytes make 4026, and one of 33
        // characters and a line end makes up the other 34. With one byte left, the line end alone
        // is added.
        s += std::string(std::min<size_t>(60, nSize - s.size() - strLast.size() - 1), 'x') + "\n";
    }
    return s + strLast;
}
} // namespace

TEST(Profile, AFullDiskLeavesAFileWrittenInPlaceWhole)
{
    const std::string strBefore = FileOf(4096);
    ASSERT_EQ(strBefore.size(), 4096u);
    // The new line "PlayMaxStage=0" with its end takes 15 bytes, so the file has to grow from 4096
    // to 4111 and cannot be saved in the room it already has.
    const std::string strAfter = CProfile::SetValue(strBefore, "Info", "PlayMaxStage", "0");
    // Both ways to an in-place write: other hard links, and a directory that refuses the
    // temporary file.
    for (bool bLinked : {true, false})
    {
        CTempDir dir;
        OnSmallDisk(dir.Path(), 64,
                    [&]
                    {
                        // A lambda that returns nothing, as ASSERT_EQ requires, so that it can be
                        // run directly or handed to AsOrdinaryUser.
                        auto Check = [&]
                        {
                            dir.Write("Starcatch.ini", strBefore);
                            if (bLinked)
                            {
                                ASSERT_EQ(link(dir.File("Starcatch.ini").c_str(),
                                               dir.File("other.ini").c_str()),
                                          0);
                            }
                            // The disk is filled after the ini file and its link are made, as
                            // these need room, and before the directory is closed, as the fill
                            // file has to be created in it.
                            FillDisk(dir.File("fill"));
                            if (!bLinked)
                            {
                                chmod(dir.Path().c_str(), 0555);
                            }
                            std::string strWhy;
                            EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "0",
                                                      dir.File("Starcatch.ini"), strWhy),
                                      CProfile::EWrite::Failed);
                            // The system's own text for a full disk must be part of the reason,
                            // which tells this failure from one of permissions.
                            EXPECT_NE(strWhy.find(std::strerror(ENOSPC)), std::string::npos)
                                << strWhy;
                            // The old content must be there to the last line, although the longer
                            // text did not fit.
                            EXPECT_EQ(dir.Read("Starcatch.ini"), strBefore) << bLinked;
                            // With room again the same write goes in whole.
                            chmod(dir.Path().c_str(), 0755);
                            // Removing a file needs a writable directory, hence 0755 before this
                            // and the old mode after it. The retry must again be unable to make a
                            // temporary file, or it would not be InPlace.
                            std::filesystem::remove(dir.File("fill"));
                            chmod(dir.Path().c_str(), bLinked ? 0755 : 0555);
                            EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "0",
                                                      dir.File("Starcatch.ini"), strWhy),
                                      CProfile::EWrite::InPlace);
                            EXPECT_EQ(dir.Read("Starcatch.ini"), strAfter);
                            chmod(dir.Path().c_str(), 0755);
                        };
                        if (bLinked)
                        {
                            Check();
                        }
                        else
                        {
                            AsOrdinaryUser({dir.Path()}, Check); // root writes any directory
                        }
                    });
    }
}

TEST(Profile, InPlaceWritesOfTwoCopiesAreWholeToEveryReader)
{
    CTempDir dir;
    const std::string strPath = dir.File("Starcatch.ini");
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=1\n[Z]\nlast=7\n");
    // The second name forces both writers to work in place, where a reader could meet a
    // half-written file; a rename would hide that.
    ASSERT_EQ(link(strPath.c_str(), dir.File("backup.ini").c_str()), 0);
    std::vector<pid_t> aPid;
    // Besides these values both children write "22", so the file keeps growing and shrinking.
    // Lengths of 1, 2 and 9 digits move the [Z] section, and a torn read would show there.
    for (const char* lpValue : {"1", "123456789"})
    {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            for (int i = 0; i < 300; ++i)
            {
                CProfile::WriteString("Info", "PlayMaxStage", i % 2 ? lpValue : "22", strPath);
            }
            // Keeps the child out of the parent's reading loop and checks.
            _exit(0);
        }
        aPid.push_back(pid);
    }
    // nRunning must match the number of children started above, as the loop ends when that many
    // have been reaped.
    int nBad = 0, nReads = 0, nRunning = 2;
    while (nRunning > 0)
    {
        // The default -1 is none of the written values, so a key that is missing for a moment
        // counts as a bad read.
        const int nStage = CProfile::GetInt("Info", "PlayMaxStage", -1, strPath);
        const int nLast = CProfile::GetInt("Z", "last", -1, strPath);
        nBad += (nStage != 1 && nStage != 22 && nStage != 123456789) || nLast != 7;
        ++nReads;
        // WNOHANG collects children that have ended without stopping the reads while the others
        // still write.
        while (nRunning > 0 && waitpid(-1, nullptr, WNOHANG) > 0)
        {
            --nRunning;
        }
    }
    EXPECT_EQ(nBad, 0) << "of " << nReads << " reads";
    const std::string strNow = dir.Read("Starcatch.ini");
    // A zero byte would be left if one copy cut the file while the other wrote on at an old
    // position.
    EXPECT_EQ(strNow.find('\0'), std::string::npos);
    EXPECT_NE(strNow.find("[Z]\nlast=7\n"), std::string::npos) << strNow;
}

TEST(Profile, AHardLinkOrSymbolicLinkNotOfTheUsersOwnIsNeitherReadNorWritten)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "files and directories of another user need root";
    }
    const std::string strVictim = "[Info]\nPlayMaxStage=5\n";
    // For the two hard links it is the owners of file and directory that differ; for the symbolic
    // link, file and directory are both root's and just the link is foreign.
    const struct
    {
        const char* lpName;
        bool bSymbolic;
        uid_t nFileOwner; // the linked file's
        uid_t nDirOwner;  // the directory's that holds the link
        uid_t nLinkOwner; // a symbolic link's own (a hard link is the file)
    } aCase[] = {
        {"root's file hard-linked into another user's directory", false, 0, 65534, 0},
        {"another user's file hard-linked into root's directory", false, 65534, 0, 0},
        {"another user's symbolic link to root's file", true, 0, 0, 65534},
    };
    for (const auto& c : aCase)
    {
        CTempDir victim, shared;
        victim.Write("own.ini", strVictim);
        const std::string strLink = shared.File("Starcatch.ini");
        ASSERT_EQ(chown(victim.File("own.ini").c_str(), c.nFileOwner, c.nFileOwner), 0);
        ASSERT_EQ(c.bSymbolic ? symlink(victim.File("own.ini").c_str(), strLink.c_str())
                              : link(victim.File("own.ini").c_str(), strLink.c_str()),
                  0);
        if (c.bSymbolic)
        {
            // lchown changes the link itself; chown would follow it and give away the victim's
            // file.
            ASSERT_EQ(lchown(strLink.c_str(), c.nLinkOwner, c.nLinkOwner), 0);
        }
        ASSERT_EQ(chown(shared.Path().c_str(), c.nDirOwner, c.nDirOwner), 0);
        // The file holds 5, so the default 0 shows that it was not read through the link.
        EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strLink), 0) << c.lpName;
        std::string strWhy;
        EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "0", strLink, strWhy),
                  CProfile::EWrite::Refused)
            << c.lpName;
        // The wording tells which of the two rules refused, so a case cannot pass by the wrong
        // one.
        EXPECT_NE(strWhy.find(c.bSymbolic ? "another user" : "hard links"), std::string::npos)
            << c.lpName << ": " << strWhy;
        EXPECT_EQ(victim.Read("own.ini"), strVictim) << c.lpName;
    }
}

TEST(Profile, ALargeFileIsParsedOncePerChange)
{
    CTempDir dir;
    const std::string strPath = dir.File("Starcatch.ini");
    std::string strBig = "[Notes]\n";
    while (strBig.size() < (size_t{4} << 20))
    {
        strBig += "Line" + std::to_string(strBig.size()) + "=some text that fills the file\n";
    }
    dir.Write("Starcatch.ini", strBig + "[Info]\nPlayMaxStage=4\n");
    // The counter runs on through the whole process, so the test compares differences and not
    // totals.
    const unsigned long nBefore = CProfile::GetParseCount();
    // Just written, so every read stats it as changed and reads it again: its bytes are the
    // same, and the value looked up in them stands.
    for (int i = 0; i < 60; ++i)
    {
        EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 4);
    }
    EXPECT_EQ(CProfile::GetParseCount(), nBefore + 1);
    dir.Write("Starcatch.ini", strBig + "[Info]\nPlayMaxStage=6\n");
    // The new text is as long as the old one, so the change has to be noticed by the bytes and not
    // by the size.
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 6);
    EXPECT_EQ(CProfile::GetParseCount(), nBefore + 2);
}

TEST(Profile, AReplaysTextIsParsedOncePerChange)
{
    std::string strText = "[Notes]\n";
    while (strText.size() < (size_t{1} << 20))
    {
        strText += "; a comment line that fills the replay's starting file\n";
    }
    strText += "[Info]\nPlayMaxStage=4\n";
    const unsigned long nBefore = CProfile::GetParseCount();
    for (int i = 0; i < 60; ++i)
    {
        // This form of GetInt takes a pointer to the text itself in place of a path.
        EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, &strText), 4);
    }
    EXPECT_EQ(CProfile::GetParseCount(), nBefore + 1);
    strText = CProfile::SetValue(strText, "Info", "PlayMaxStage", "6");
    // The pointer is the same as before and the text behind it is new, so the address alone cannot
    // tell whether a kept result still holds.
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, &strText), 6);
    EXPECT_EQ(CProfile::GetParseCount(), nBefore + 2);
    // The title's write-back of what it read, every frame: one change, then none to parse.
    for (int i = 0; i < 60; ++i)
    {
        strText = CProfile::Apply(strText, "Info", {{"Other", "0"}});
        // The default is 7, so a 0 shows that the key was really found in the text. Sixty rounds
        // may add two to the parse count in total.
        EXPECT_EQ(CProfile::GetInt("Info", "Other", 7, &strText), 0);
    }
    EXPECT_EQ(CProfile::GetParseCount(), nBefore + 4);
}

TEST(Profile, AFileBeyondTheCapIsNeitherReadNorCutNorRewritten)
{
    CTempDir dir;
    const std::string strPath = dir.File("Starcatch.ini");
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=4\n");
    // A sparse tail makes it larger than any progress file, at no cost of disk.
    ASSERT_EQ(truncate(strPath.c_str(), static_cast<off_t>(CProfile::kMaxFileSize + 1)), 0);
    // The value 4 still stands at the front of the file. The default comes back because the file
    // is turned away as a whole, not read up to the cap.
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 0);
    std::string strWhy;
    EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "0", strPath, strWhy),
              CProfile::EWrite::Failed);
    EXPECT_NE(strWhy.find("larger than a progress file can be"), std::string::npos) << strWhy;
    EXPECT_EQ(std::filesystem::file_size(strPath), CProfile::kMaxFileSize + 1);
    // The 23 bytes are the 22 of the two lines and the first zero byte of the tail. The length is
    // given because the literal contains that zero.
    EXPECT_EQ(dir.Read("Starcatch.ini").compare(0, 23, "[Info]\nPlayMaxStage=4\n\0", 23), 0);
}
