#include "platform/replay/CChildProgram.h"

// The page starts no programs: its recordings are watched in the page itself.

std::string CChildProgram::OwnPath()
{
    return {};
}

CChildProgram::~CChildProgram() = default;

bool CChildProgram::Start(const std::string& strProgram,
                          const std::vector<std::string>& /*astrArg*/, std::string& strError)
{
    strError = "cannot start " + strProgram + ": the page starts no programs";
    return false;
}

bool CChildProgram::Wait(uint32_t /*nMilliseconds*/, int& nCode)
{
    nCode = m_nExitCode;
    return true;
}

void CChildProgram::Stop() {}
