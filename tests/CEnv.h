/*
 * Each Set records the variable's former value before changing it, and the destructor undoes the
 * records.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sets environment variables for one test and puts them back afterwards.
struct CEnv
{
    std::vector<std::pair<std::string, std::optional<std::string>>> aOld;
    // A null lpValue removes the variable.
    void Set(const std::string& strName, const char* lpValue)
    {
        const char* lpOld = std::getenv(strName.c_str());
        // Copied at once, since setenv may invalidate what getenv returned.
        aOld.emplace_back(strName, lpOld ? std::optional<std::string>(lpOld) : std::nullopt);
        if (lpValue)
        {
            setenv(strName.c_str(), lpValue, 1);
        }
        else
        {
            unsetenv(strName.c_str());
        }
    }
    ~CEnv()
    {
        // Newest first, so a name set twice ends with its oldest value.
        for (auto it = aOld.rbegin(); it != aOld.rend(); ++it)
        {
            if (it->second)
            {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            }
            else
            {
                unsetenv(it->first.c_str());
            }
        }
    }
};
