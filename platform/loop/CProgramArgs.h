#pragma once

#include <string>
#include <vector>

// The program's arguments in UTF-8, as the kit names files. Windows hands main() its
// arguments in the ANSI code page, which loses every character beyond it: there they come
// from the wide command line instead.
class CProgramArgs
{
  public:
    CProgramArgs(int argc, char** argv);

    int GetCount() const { return static_cast<int>(m_astrArg.size()); }
    // An argv of the same arguments, ended by a null pointer, alive as long as this object.
    char** GetArgv() { return m_alpArg.data(); }
    const std::vector<std::string>& GetAll() const { return m_astrArg; }

  private:
    void Point()
    {
        for (std::string& str : m_astrArg)
        {
            m_alpArg.push_back(str.data());
        }
        m_alpArg.push_back(nullptr);
    }

    std::vector<std::string> m_astrArg;
    std::vector<char*> m_alpArg;
};
