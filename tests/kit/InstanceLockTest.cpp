#include "CTempDir.h"
#include "host/CInstanceLock.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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
        strOld = lp ? lp : "";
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
} // namespace

TEST_F(InstanceLockTest, TheLockIsNamedAfterTheProgramPath)
{
    EXPECT_EQ(CInstanceLock::LockName("/usr/games/starcatch"), "+usr+games+starcatch");
    EXPECT_LE(CInstanceLock::LockName("/" + std::string(400, 'a')).size(), 200u);
    EXPECT_NE(CInstanceLock::LockName("/" + std::string(400, 'a')),
              CInstanceLock::LockName("/" + std::string(401, 'a')));
}

TEST_F(InstanceLockTest, ASecondCopyFindsTheFirstAndAsksItToRaiseItsWindow)
{
    CInstanceLock first;
    std::string strError;
    ASSERT_EQ(first.Acquire(kProgram, strError), CInstanceLock::EResult::Acquired) << strError;
    EXPECT_FALSE(first.PollRaiseRequest());
    {
        CInstanceLock second;
        EXPECT_EQ(second.Acquire(kProgram, strError), CInstanceLock::EResult::OtherRunning);
    }
    EXPECT_TRUE(first.PollRaiseRequest());
    EXPECT_FALSE(first.PollRaiseRequest());
    // Another program file has a lock of its own.
    CInstanceLock other;
    EXPECT_EQ(other.Acquire("/opt/games/other", strError), CInstanceLock::EResult::Acquired);
}

TEST_F(InstanceLockTest, CopiesStartedTogetherOpenExactlyOne)
{
    for (int nRound = 0; nRound < 8; ++nRound)
    {
        // All four start at one moment and hold whatever they got until every one has answered.
        int aGo[2], aAnswer[2], aRelease[2];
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
                close(aGo[1]);
                close(aRelease[1]);
                (void)!read(aGo[0], &c, 1);
                CInstanceLock lock;
                std::string strError;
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
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(aPipe[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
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
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    {
        if (e.path().extension() == ".sock")
        {
            strSocket = e.path().string();
        }
    }
    ASSERT_FALSE(strSocket.empty());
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
    EXPECT_EQ(strDir, "/tmp/starcatch-" + std::to_string(geteuid()));
}
