#pragma once

#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs fn as an ordinary user: root ignores file permissions, so as root the check runs in a
// child that has dropped to nUser ("nobody" unless given) in directories it owns.
template <class F>
inline void AsOrdinaryUser(const std::vector<std::string>& astrDir, F fn, uid_t nUser = 65534)
{
    if (geteuid() != 0)
    {
        fn();
        return;
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        for (const auto& strDir : astrDir)
        {
            if (chown(strDir.c_str(), nUser, nUser) != 0)
            {
                _exit(3);
            }
        }
        if (setgid(nUser) != 0 || setuid(nUser) != 0)
        {
            _exit(3);
        }
        fn();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
        << "the unprivileged checks failed";
}

// A user id no account has and no copy of the game has used for its folder in /tmp
// (/tmp/starcatch-UID), picked at run time: tests that run side by side, here or in other
// checkouts on the machine, never share that folder.
inline uid_t FreeUser()
{
    const uid_t nStart = 40000 + static_cast<uid_t>(getpid()) % 20000;
    for (uid_t n = nStart;; n = n + 1 < 60000 ? n + 1 : 40000)
    {
        struct stat st
        {
        };
        const std::string strTmp = "/tmp/starcatch-" + std::to_string(n);
        if (!getpwuid(n) && lstat(strTmp.c_str(), &st) != 0)
        {
            return n;
        }
    }
}
