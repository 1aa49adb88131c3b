#pragma once

#include "Starcatch/CApp.h"
#include "platform/actors/CActor.h"

#include <cstdint>
#include <cstdio>
#include <string>

class CHeadlessHost;

// Writes one JSON line per frame run, and PNG dumps of presented frames.
class CTraceWriter final : public CFrameObserver
{
  public:
    // strTraceName names lpTrace in messages.
    CTraceWriter(CHeadlessHost& host, FILE* lpTrace, std::string strTraceName,
                 std::string strDumpDir, uint64_t nDumpEvery);
    void OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                    bool bQuit) override;
    // Flushes and closes the trace; false when it or any dump could not be written whole.
    bool Finish();
    // The first write that failed: the file's name and the reason.
    const std::string& GetError() const { return m_strError; }

    static std::string KindName(const CActor& actor);

  private:
    CHeadlessHost& m_Host;
    void Failed(const std::string& strWhy);

    FILE* m_lpTrace;
    std::string m_strTraceName;
    std::string m_strDumpDir;
    uint64_t m_nDumpEvery;
    std::string m_strError;
};
