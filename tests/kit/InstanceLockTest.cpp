/*
 * Checks that one copy of a program holds the lock and that later copies reach it, using real
 * processes, sockets and signals. A later copy is expected to get OtherRunning while the holder
 * keeps calling PollRaiseRequest, and NotAnswering when the holder is stopped, so the tests drive
 * that call from a thread or a forked child. The fixture points XDG_RUNTIME_DIR at a new
 * directory, which forked children inherit. Children report through pipes or exit codes, and the
 * cases that act as another user need root.
 */
#include "platform/host/sdl/CInstanceLock.h"
#include "tests/CAsOrdinaryUser.h"
#include "tests/CTempDir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Each test gets a private runtime directory of its own.
struct InstanceLockTest : ::testing::Test
{
    CTempDir dir;
    std::string strOld;
    void SetUp() override
    {
        const char* lp = std::getenv("XDG_RUNTIME_DIR");
        // An unset and an empty variable are both remembered as empty, and TearDown then unsets
        // it.
        strOld = lp ? lp : "";
        // The directory must be open to its owner alone; one with mode 0777 is passed over, as
        // AnUnsafeRuntimeDirectoryIsNotUsed shows.
        chmod(dir.Path().c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (strOld.empty())
        {
            unsetenv("XDG_RUNTIME_DIR");
        }
        else
        {
            setenv("XDG_RUNTIME_DIR", strOld.c_str(), 1);
        }
    }
};

const std::string kProgram = "/opt/games/starcatch";

// A second copy of strProgram starts while first answers from its frame loop, here a thread
// of its own: the second copy's result, and whether first saw the request.
std::pair<CInstanceLock::EResult, bool> StartSecondCopy(CInstanceLock& first,
                                                        const std::string& strProgram)
{
    // Shared by two threads, hence atomic: this thread sets bStop and the loop sets bRaised.
    std::atomic<bool> bStop{false}, bRaised{false};
    std::thread loop(
        [&]
        {
            while (!bStop)
            {
                // The call stands on the left of || so that it runs on each pass. The other way
                // round, it would be skipped once bRaised is true, and later requests would go
                // unanswered.
                bRaised = first.PollRaiseRequest() || bRaised;
                usleep(2000);
            }
        });
    CInstanceLock second;
    std::string strError;
    // Runs on the calling thread while the loop answers; without the loop, nobody would serve the
    // request that Acquire sends to first.
    const CInstanceLock::EResult e = second.Acquire(strProgram, strError);
    bStop = true;
    // Joined before bRaised is read, so that the last pass counts too. A std::thread destroyed
    // while still joinable would end the program.
    loop.join();
    return {e, bRaised};
}
} // namespace

TEST_F(InstanceLockTest, TheLockIsNamedAfterTheProgramPath)
{
    EXPECT_EQ(CInstanceLock::LockName("/usr/games/starcatch"), "+usr+games+starcatch");
    // Both long paths exceed the 200-byte bound and differ just in length, so cutting them off at
    // the bound would give them the same name.
    EXPECT_LE(CInstanceLock::LockName("/" + std::string(400, 'a')).size(), 200u);
    EXPECT_NE(CInstanceLock::LockName("/" + std::string(400, 'a')),
              CInstanceLock::LockName("/" + std::string(401, 'a')));
    // Paths that a plain '/' to '+' rule would give one name.
    const char* aPath[] = {"/x/a+b/starcatch", "/x/a/b/starcatch", "/x/a%2Bb/starcatch",
                           "/x/a%b/starcatch", "/x/a%25b/starcatch"};
    for (const char* a : aPath)
    {
        for (const char* b : aPath)
        {
            // Names must be equal exactly when the paths are. Comparing a path with itself also
            // shows that its name is the same on each call.
            EXPECT_EQ(CInstanceLock::LockName(a) == CInstanceLock::LockName(b), std::string(a) == b)
                << a << " and " << b;
        }
    }
}

namespace
{
// A first copy in a process of its own, answering raise requests until it is stopped.
struct CRunningCopy
{
    pid_t pid = -1;
    explicit CRunningCopy(const std::string& strProgram)
    {
        int aPipe[2];
        if (pipe(aPipe) != 0)
        {
            return;
        }
        pid = fork();
        if (pid == 0)
        {
            CInstanceLock lock;
            std::string strError;
            const bool bGot =
                lock.Acquire(strProgram, strError) == CInstanceLock::EResult::Acquired;
            (void)!write(aPipe[1], bGot ? "y" : "n", 1);
            // The loop has no exit: the child must not return into the test run, and holds its
            // lock until a signal ends it.
            for (;;)
            {
                lock.PollRaiseRequest();
                usleep(5000);
            }
        }
        // Stays 0 if nothing can be read, which leaves bOwner false. The read blocks until the
        // child's Acquire has returned, so when bOwner is true the lock is already held as the
        // constructor ends.
        char c = 0;
        (void)!read(aPipe[0], &c, 1);
        close(aPipe[0]);
        close(aPipe[1]);
        bOwner = c == 'y';
    }
    ~CRunningCopy()
    {
        kill(pid, SIGKILL);
        kill(pid, SIGCONT);
        waitpid(pid, nullptr, 0);
    }
    // Whether the child got the lock; to be checked before a test relies on it.
    bool bOwner = false;
};
} // namespace

TEST_F(InstanceLockTest, ASecondCopyFindsTheFirstAndAsksItToRaiseItsWindow)
{
    CInstanceLock first;
    std::string strError;
    ASSERT_EQ(first.Acquire(kProgram, strError), CInstanceLock::EResult::Acquired) << strError;
    // Nobody has asked yet, so a true result later on comes from the second copy.
    EXPECT_FALSE(first.PollRaiseRequest());
    const auto [eSecond, bRaised] = StartSecondCopy(first, kProgram);
    EXPECT_EQ(eSecond, CInstanceLock::EResult::OtherRunning);
    EXPECT_TRUE(bRaised);
    // The polling thread has already taken the request, and it must not be reported twice.
    EXPECT_FALSE(first.PollRaiseRequest());
    // Another program file has a lock of its own.
    CInstanceLock other;
    EXPECT_EQ(other.Acquire("/opt/games/other", strError), CInstanceLock::EResult::Acquired);
}

TEST_F(InstanceLockTest, ACopyThatStopsAnsweringIsReportedAndHangsNoLaterStart)
{
    CRunningCopy first(kProgram);
    ASSERT_TRUE(first.bOwner);
    std::string strError;
    {
        // Shows first that the running copy does answer, so that NotAnswering below can be put
        // down to the stop signal.
        CInstanceLock second;
        ASSERT_EQ(second.Acquire(kProgram, strError), CInstanceLock::EResult::OtherRunning);
    }
    // A stopped process stays alive and keeps its descriptors open, so the lock remains held while
    // nothing serves the socket.
    kill(first.pid, SIGSTOP);
    // Far more later copies than the listen queue holds, all at once: each gives up by itself.
    std::vector<pid_t> aPid;
    int aAnswer[2];
    ASSERT_EQ(pipe(aAnswer), 0);
    for (int i = 0; i < 12; ++i)
    {
        pid_t pid = fork();
        if (pid == 0)
        {
            CInstanceLock later;
            std::string strWhy;
            // The message must also name the process that holds the lock, which a later copy has
            // to learn without the holder's help.
            const bool bReported =
                later.Acquire(kProgram, strWhy) == CInstanceLock::EResult::NotAnswering &&
                strWhy == "Starcatch is already running (process " + std::to_string(first.pid) +
                              ") but does not answer";
            (void)!write(aAnswer[1], bReported ? "y" : "n", 1);
            // Leaves without returning through the test body, where the destructor of first would
            // kill the running copy the other children still need.
            _exit(0);
        }
        aPid.push_back(pid);
    }
    // With the parent's write end closed, the children hold the last ones. If they all ended
    // without an answer, read would give 0 instead of 1 and fail the test rather than block.
    close(aAnswer[1]);
    // A watchdog, not a timing: a copy that hangs never writes its answer.
    int nReported = 0;
    for (int i = 0; i < 12; ++i)
    {
        // The limit of 30 seconds applies to each answer, not to the twelve together.
        pollfd pfd{aAnswer[0], POLLIN, 0};
        ASSERT_GT(poll(&pfd, 1, 30000), 0) << "a later copy hangs";
        char c = 0;
        ASSERT_EQ(read(aAnswer[0], &c, 1), 1);
        nReported += c == 'y';
    }
    close(aAnswer[0]);
    for (pid_t pid : aPid)
    {
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(nReported, 12);
    // Woken again, it answers again.
    kill(first.pid, SIGCONT);
    CInstanceLock again;
    EXPECT_EQ(again.Acquire(kProgram, strError), CInstanceLock::EResult::OtherRunning) << strError;
}

TEST_F(InstanceLockTest, ATmpDirectoryTakenByAnotherUserFallsBackToTheCacheFolder)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "planting a directory as another user needs root";
    }
    // Root plants /tmp/starcatch-UID before that user starts the game.
    const uid_t nUser = FreeUser();
    const std::string strPlanted = "/tmp/starcatch-" + std::to_string(nUser);
    // Made by root, so to nUser it belongs to somebody else. bMade is false if the directory was
    // there before, and the test then leaves it in place.
    const bool bMade = mkdir(strPlanted.c_str(), 0777) == 0;
    CTempDir home;
    ASSERT_EQ(chown(home.Path().c_str(), nUser, nUser), 0);
    pid_t pid = fork();
    if (pid == 0)
    {
        // The group is changed first, because after setuid has given up root the process may no
        // longer change its group. The exit codes tell the failed step: 3 for the change of user,
        // 4 for the directory, 5 for its mode or owner, 6 for the lock.
        if (setgid(nUser) != 0 || setuid(nUser) != 0)
        {
            _exit(3);
        }
        // With neither variable set, the places left are the one under /tmp, which is taken, and
        // .cache in the home directory.
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XDG_CACHE_HOME");
        setenv("HOME", home.Path().c_str(), 1);
        std::string strDir, strError;
        if (!CInstanceLock::GetPrivateDir(strDir, strError) ||
            strDir != home.Path() + "/.cache/starcatch")
        {
            _exit(4);
        }
        struct stat st
        {
        };
        // The fallback has to be as private as a runtime directory: owned by the user and closed
        // to everyone else.
        if (stat(strDir.c_str(), &st) != 0 || (st.st_mode & 0777) != 0700 || st.st_uid != nUser)
        {
            _exit(5);
        }
        CInstanceLock lock;
        _exit(lock.Acquire(kProgram, strError) == CInstanceLock::EResult::Acquired ? 0 : 6);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    if (bMade)
    {
        rmdir(strPlanted.c_str());
    }
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0);
}

TEST_F(InstanceLockTest, CopiesStartedTogetherOpenExactlyOne)
{
    for (int nRound = 0; nRound < 8; ++nRound)
    {
        // All four start at one moment and hold whatever they got until every one has answered.
        int aGo[2], aAnswer[2], aRelease[2];
        // Closing aGo starts the children, aAnswer carries one byte from each, and closing
        // aRelease lets them end.
        ASSERT_EQ(pipe(aGo), 0);
        ASSERT_EQ(pipe(aAnswer), 0);
        ASSERT_EQ(pipe(aRelease), 0);
        std::vector<pid_t> aPid;
        for (int i = 0; i < 4; ++i)
        {
            pid_t pid = fork();
            if (pid == 0)
            {
                char c;
                // A read on a pipe sees the end of file only when the last write end is closed. A
                // child that kept its own copies would wait for itself forever, at the start and
                // again at the release.
                close(aGo[1]);
                close(aRelease[1]);
                (void)!read(aGo[0], &c, 1);
                CInstanceLock lock;
                std::string strError;
                // The round number makes a new program path, so a lock from an earlier round
                // cannot affect this one.
                const bool bOwner = lock.Acquire(kProgram + std::to_string(nRound), strError) ==
                                    CInstanceLock::EResult::Acquired;
                (void)!write(aAnswer[1], bOwner ? "y" : "n", 1);
                (void)!read(aRelease[0], &c, 1);
                _exit(0);
            }
            aPid.push_back(pid);
        }
        close(aGo[0]);
        close(aGo[1]); // releases every child at once
        close(aAnswer[1]);
        int nOwners = 0;
        for (int i = 0; i < 4; ++i)
        {
            char c = 0;
            ASSERT_EQ(read(aAnswer[0], &c, 1), 1);
            nOwners += c == 'y';
        }
        // Comes after the fourth answer. A child that ended earlier would free its lock, a slower
        // one could then get it too, and the count would be 2 although no two held it at once.
        close(aRelease[1]);
        for (pid_t pid : aPid)
        {
            waitpid(pid, nullptr, 0);
        }
        close(aAnswer[0]);
        close(aRelease[0]);
        EXPECT_EQ(nOwners, 1) << "round " << nRound;
    }
}

TEST_F(InstanceLockTest, ACopyKilledWithSigkillLeavesNoLockBehind)
{
    int aPipe[2];
    ASSERT_EQ(pipe(aPipe), 0);
    pid_t pid = fork();
    if (pid == 0)
    {
        CInstanceLock lock;
        std::string strError;
        const bool bOwner = lock.Acquire(kProgram, strError) == CInstanceLock::EResult::Acquired;
        (void)!write(aPipe[1], bOwner ? "y" : "n", 1);
        // Keeps the lock held until the signal arrives.
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(aPipe[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    // SIGKILL cannot be caught, so no destructor runs and the lock can be freed just by the kernel
    // closing the process's descriptors. The wait below makes sure that this has happened before
    // the next Acquire.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    CInstanceLock next;
    std::string strError;
    EXPECT_EQ(next.Acquire(kProgram, strError), CInstanceLock::EResult::Acquired) << strError;
}

TEST_F(InstanceLockTest, RequestsFromAnotherUserAreRefused)
{
    EXPECT_TRUE(CInstanceLock::IsPeerAllowed(1000, 1000));
    EXPECT_FALSE(CInstanceLock::IsPeerAllowed(1001, 1000));
    // User 0 gets no exception: the two ids have to be equal.
    EXPECT_FALSE(CInstanceLock::IsPeerAllowed(0, 1000));
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "sending as another user needs root";
    }
    CInstanceLock first;
    std::string strError;
    ASSERT_EQ(first.Acquire(kProgram, strError), CInstanceLock::EResult::Acquired);
    // Open the socket to everyone for this test, so that only the peer check stands between
    // the other user and the window.
    std::string strSocket;
    // The socket is found by its extension, so the test does not depend on how its name is built.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    {
        if (e.path().extension() == ".sock")
        {
            strSocket = e.path().string();
        }
    }
    ASSERT_FALSE(strSocket.empty());
    // Mode 0711 lets others pass through the directory without listing it, and Linux asks for
    // write permission on the socket file to connect, which 0666 grants.
    chmod(dir.Path().c_str(), 0711);
    chmod(strSocket.c_str(), 0666);
    pid_t pid = fork();
    if (pid == 0)
    {
        if (setgid(65534) != 0 || setuid(65534) != 0)
        {
            _exit(3);
        }
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", strSocket.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            write(fd, "raise\n", 6) != 6)
        {
            _exit(4);
        }
        close(fd);
        _exit(0);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus));
    // Without a connection and a complete write, the false result below would prove nothing about
    // the peer check. The child has ended by now, so its request is already waiting when first
    // polls.
    ASSERT_EQ(WEXITSTATUS(nStatus), 0) << "the other user could not even connect";
    EXPECT_FALSE(first.PollRaiseRequest());
}

TEST_F(InstanceLockTest, AnUnsafeRuntimeDirectoryIsNotUsed)
{
    chmod(dir.Path().c_str(), 0777);
    std::string strDir, strError;
    // Not private: the fallback under /tmp is used (made and checked) instead.
    ASSERT_TRUE(CInstanceLock::GetPrivateDir(strDir, strError)) << strError;
    EXPECT_NE(strDir, dir.Path());
    // For the effective user 1000 this is /tmp/starcatch-1000.
    EXPECT_EQ(strDir, "/tmp/starcatch-" + std::to_string(geteuid()));
}

TEST_F(InstanceLockTest, ARuntimeDirectoryOfAnyLengthStillRaisesTheRunningCopy)
{
    // Far past the 108 bytes a socket's path may have.
    std::string strLong = dir.Path();
    while (strLong.size() < 200)
    {
        // Adds up to 60 letters and a slash per level. From a path of 20 bytes the sizes are 81,
        // 142 and 201, where the loop ends. mkdir makes one level at a time, hence the call in the
        // loop.
        strLong += "/" + std::string(std::min<size_t>(60, 200 - strLong.size()), 'r');
        ASSERT_EQ(mkdir(strLong.c_str(), 0700), 0);
    }
    setenv("XDG_RUNTIME_DIR", strLong.c_str(), 1);
    CInstanceLock first;
    std::string strError;
    ASSERT_EQ(first.Acquire(kProgram, strError), CInstanceLock::EResult::Acquired) << strError;
    const auto [eSecond, bRaised] = StartSecondCopy(first, kProgram);
    EXPECT_EQ(eSecond, CInstanceLock::EResult::OtherRunning);
    EXPECT_TRUE(bRaised);
    int nSockets = 0;
    for (const auto& e : std::filesystem::directory_iterator(strLong))
    {
        nSockets += e.is_socket();
    }
    EXPECT_EQ(nSockets, 1) << "the socket lives in the runtime directory";
}

TEST_F(InstanceLockTest, AnUnwritableRuntimeDirectoryGivesWayToTheNextPlace)
{
    CTempDir home;
    // Root is not bound by permission bits and could write to a directory of mode 0500, so under
    // root the body runs as another user.
    const uid_t nUser = geteuid() == 0 ? FreeUser() : geteuid();
    const std::string strTmp = "/tmp/starcatch-" + std::to_string(nUser);
    // Noted before the body runs, so that a directory which was already there is not removed at
    // the end.
    const bool bTmpThere = std::filesystem::exists(strTmp);
    AsOrdinaryUser(
        {dir.Path(), home.Path()},
        [&]
        {
            chmod(dir.Path().c_str(), 0500); // private, but no lock can be made
            setenv("HOME", home.Path().c_str(), 1);
            unsetenv("XDG_CACHE_HOME");
            CInstanceLock first;
            std::string strError;
            ASSERT_EQ(first.Acquire(kProgram, strError), CInstanceLock::EResult::Acquired)
                << strError;
            const auto [eSecond, bRaised] = StartSecondCopy(first, kProgram);
            EXPECT_EQ(eSecond, CInstanceLock::EResult::OtherRunning);
            EXPECT_TRUE(bRaised);
            // Removing entries from a directory needs write permission on it, which 0500
            // withholds.
            chmod(dir.Path().c_str(), 0700);
        },
        nUser);
    if (geteuid() == 0 && !bTmpThere)
    {
        std::filesystem::remove_all(strTmp);
    }
}

namespace
{
// Removes a tree too deep for whole paths, one directory at a time.
void RemoveDeep(int nParent, const std::string& strName)
{
    // The name is looked up from the open parent, so the kernel gets one short name however deep
    // the tree is. O_NOFOLLOW makes a symbolic link fail here instead of being entered.
    const int fd = openat(nParent, strName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd >= 0)
    {
        std::vector<std::string> astrEntry;
        // closedir closes the descriptor it was given, and fd is still needed for the removals,
        // hence the dup. The names are collected first so that nothing is deleted while the
        // directory is being read.
        if (DIR* lpDir = fdopendir(dup(fd)))
        {
            while (const dirent* lpEntry = readdir(lpDir))
            {
                const std::string strEntry = lpEntry->d_name;
                if (strEntry != "." && strEntry != "..")
                {
                    astrEntry.push_back(strEntry);
                }
            }
            closedir(lpDir);
        }
        for (const auto& strEntry : astrEntry)
        {
            // Without AT_REMOVEDIR this fails on a directory, which is then emptied and removed by
            // the recursion.
            if (unlinkat(fd, strEntry.c_str(), 0) != 0)
            {
                RemoveDeep(fd, strEntry);
            }
        }
        close(fd);
    }
    unlinkat(nParent, strName.c_str(), AT_REMOVEDIR);
}
} // namespace

TEST(InstanceLockKey, ProgramFilesPastPathMaxHaveLocksOfTheirOwn)
{
    CTempDir root;
    std::vector<pid_t> aPid;
    for (int nCopy = 0; nCopy < 2; ++nCopy)
    {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            // A copy of a small program, 18 folders of 250 bytes deep: past PATH_MAX.
            const std::string strTop = "copy" + std::to_string(nCopy);
            if (chdir(root.Path().c_str()) != 0 || mkdir(strTop.c_str(), 0700) != 0 ||
                chdir(strTop.c_str()) != 0)
            {
                _exit(3);
            }
            // 18 levels of 250 letters and a slash make 4518 bytes, more than the 4096 of PATH_MAX
            // on Linux. Relative names and a chdir per level keep each call short.
            for (int i = 0; i < 18; ++i)
            {
                const std::string strLevel(250, 'd');
                if (mkdir(strLevel.c_str(), 0700) != 0 || chdir(strLevel.c_str()) != 0)
                {
                    _exit(3);
                }
            }
            std::error_code ec;
            std::filesystem::copy_file("/bin/sleep", "sleep", ec);
            chmod("sleep", 0700);
            // The new program keeps the child's process id, so the parent can follow it through
            // /proc. If the copy failed, execl returns and the child ends with 127.
            execl("./sleep", "sleep", "60", static_cast<char*>(nullptr));
            _exit(127);
        }
        aPid.push_back(pid);
    }
    std::vector<std::string> astrKey;
    const std::string strSelf = CInstanceLock::ProgramKey();
    for (pid_t pid : aPid)
    {
        const std::string strLink = "/proc/" + std::to_string(pid) + "/exe";
        // Until the exec, the child is this program.
        std::string strKey = CInstanceLock::ProgramKey(strLink);
        const auto nStart = std::chrono::steady_clock::now();
        // Waits for a key that is neither empty nor this program's own, which means that the exec
        // has taken place; gives up after 30 seconds.
        while ((strKey.empty() || strKey == strSelf) &&
               std::chrono::steady_clock::now() - nStart < std::chrono::seconds(30))
        {
            usleep(1000);
            strKey = CInstanceLock::ProgramKey(strLink);
        }
        astrKey.push_back(strKey);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // rfind from position 0 gives 0 only if the key starts with '@'.
    EXPECT_EQ(astrKey[0].rfind('@', 0), 0u) << astrKey[0];
    // Both files have the same content and the same name, so the key must tell them apart by
    // something else.
    EXPECT_NE(astrKey[0], astrKey[1]);
    EXPECT_NE(CInstanceLock::LockName(astrKey[0]), CInstanceLock::LockName(astrKey[1]));
    const int nRoot = open(root.Path().c_str(), O_RDONLY | O_DIRECTORY);
    RemoveDeep(nRoot, "copy0");
    RemoveDeep(nRoot, "copy1");
    close(nRoot);
}
