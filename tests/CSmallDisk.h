#pragma once

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs fn in a child that alone sees a tmpfs of nKiB KiB mounted on strDir (a mount namespace
// of its own, so nothing is left mounted). Mounting needs root: elsewhere the test is skipped.
template <class F> inline void OnSmallDisk(const std::string& strDir, int nKiB, F fn)
{
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        const std::string strSize = "size=" + std::to_string(nKiB) + "k";
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", strDir.c_str(), "tmpfs", 0, strSize.c_str()) != 0)
        {
            _exit(77);
        }
        fn();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 77)
    {
        GTEST_SKIP() << "a small disk needs a tmpfs mount, which needs root";
    }
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
        << "the checks on the small disk failed";
}

// Fills the file system holding strFile until it has no byte left.
inline void FillDisk(const std::string& strFile)
{
    int fd = open(strFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    char acBuf[1024] = {};
    for (size_t n = sizeof acBuf; n > 0;)
    {
        if (write(fd, acBuf, n) < 0)
        {
            n /= 2; // the last block may take a part
        }
    }
    close(fd);
}
