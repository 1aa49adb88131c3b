#pragma once

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs fn as an ordinary user: root ignores file permissions, so as root the check runs in a
// child that has dropped to "nobody" in directories it owns.
template <class F> inline void AsOrdinaryUser(const std::vector<std::string>& astrDir, F fn)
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
            if (chown(strDir.c_str(), 65534, 65534) != 0)
            {
                _exit(3);
            }
        }
        if (setgid(65534) != 0 || setuid(65534) != 0)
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
