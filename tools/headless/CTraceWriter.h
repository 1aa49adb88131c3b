#pragma once

#include "CActor.h"
#include "CApp.h"

#include <cstdint>
#include <cstdio>
#include <string>

class CHeadlessHost;

// Writes one JSON line per frame run, and PNG dumps of presented frames.
class CTraceWriter final : public CFrameObserver
{
  public:
    CTraceWriter(CHeadlessHost& host, FILE* lpTrace, std::string strDumpDir, uint64_t nDumpEvery);
    void OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                    bool bQuit) override;
    bool HasFailed() const { return m_bFailed; }

    static std::string KindName(const CActor& actor);

  private:
    CHeadlessHost& m_Host;
    FILE* m_lpTrace;
    std::string m_strDumpDir;
    uint64_t m_nDumpEvery;
    bool m_bFailed = false;
};
