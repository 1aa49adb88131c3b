/*
 * Writes one JSON line at the end of each frame and, when a dump directory is set, PNG pictures of
 * presented frames. OnFrameEnd gathers the state from the app, the actor registry, the screen
 * layers and the host. A write error does not stop the run: Failed stores the first one, and
 * Finish, called after the last frame, closes the trace and reports it.
 */
#include "tools/headless/CTraceWriter.h"

#include "platform/actors/CActor.h"
#include "platform/check/CCrc32.h"
#include "platform/host/headless/CHeadlessHost.h"
#include "platform/loop/CSceneSwitcher.h"
#include "platform/screen/CScreenLayer.h"
#include "tools/headless/CPngWriter.h"

#include <cerrno>
#include <cstring>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeindex>
#include <typeinfo>

// An interval of 0 becomes 1, since OnFrameEnd divides by it.
CTraceWriter::CTraceWriter(CHeadlessHost& host, FILE* lpTrace, std::string strTraceName,
                           std::string strDumpDir, uint64_t nDumpEvery)
    : m_Host(host), m_lpTrace(lpTrace), m_strTraceName(std::move(strTraceName)),
      m_strDumpDir(std::move(strDumpDir)), m_nDumpEvery(nDumpEvery ? nDumpEvery : 1)
{
}

void CTraceWriter::Failed(const std::string& strWhy)
{
    // Later errors are often consequences of the first, so they do not replace it.
    if (m_strError.empty())
    {
        m_strError = strWhy;
    }
}

// Clearing the pointer lets a second call return the same result without closing twice; with no
// trace open, only dump errors count.
bool CTraceWriter::Finish()
{
    if (m_lpTrace)
    {
        // A full disk often shows only when the last buffer is written, at the flush or close.
        if (std::fflush(m_lpTrace) != 0 || std::ferror(m_lpTrace))
        {
            Failed("cannot write trace " + m_strTraceName + ": " + std::strerror(errno));
        }
        if (std::fclose(m_lpTrace) != 0)
        {
            Failed("cannot write trace " + m_strTraceName + ": " + std::strerror(errno));
        }
        m_lpTrace = nullptr;
    }
    return m_strError.empty();
}

// Names are cached by type because this runs for every registered actor in every traced frame.
std::string CTraceWriter::KindName(const CActor& actor)
{
    static std::map<std::type_index, std::string> s_mapName;
    auto it = s_mapName.find(typeid(actor));
    if (it != s_mapName.end())
    {
        return it->second;
    }
    const char* lpMangled = typeid(actor).name();
    int nStatus = 0;
    // The demangler returns a malloc buffer, hence std::free; if it fails, the mangled name is
    // used.
    std::unique_ptr<char, void (*)(void*)> lpName(
        abi::__cxa_demangle(lpMangled, nullptr, nullptr, &nStatus), std::free);
    std::string strName =
        nStatus == 0 && lpName ? std::string(lpName.get()) : std::string(lpMangled);
    s_mapName.emplace(typeid(actor), strName);
    return strName;
}

void CTraceWriter::OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                              bool bQuit)
{
    const uint64_t nFrame = m_Host.GetFrame();
    // Both the caller and the host must report a picture, as the checksum and the dump read the
    // presented pixels.
    bPresented = bPresented && m_Host.WasPresented();
    if (m_lpTrace)
    {
        // Keys in the order written: readers and diffs of old traces rely on it.
        nlohmann::ordered_json frame = {
            {"frame", nFrame},         {"scene", switcher.GetCurrentId()},
            {"presented", bPresented}, {"quit", bQuit},
            {"stage", app.m_nStage},   {"life", app.m_nLife},
            {"result", app.m_nResult}, {"select", app.m_nSelectStage},
        };
        auto& actors = frame["actors"] = nlohmann::ordered_json::array();
        for (const CActor* lpActor : CActor::GetRegistry())
        {
            actors.push_back({{"kind", KindName(*lpActor)},
                              {"x", lpActor->m_nX},
                              {"y", lpActor->m_nY},
                              {"layer", lpActor->m_nLayer},
                              {"alive", lpActor->m_bAlive}});
        }
        auto& texts = frame["texts"] = nlohmann::ordered_json::array();
        for (const CScreenLayer* lpLayer : app.m_Screen.GetLayers())
        {
            std::string strText = lpLayer->GetLayerText();
            if (!strText.empty())
            {
                texts.push_back(
                    {{"text", strText}, {"x", lpLayer->GetLayerX()}, {"y", lpLayer->GetLayerY()}});
            }
        }
        std::string strCrc;
        if (bPresented)
        {
            const auto& adw = m_Host.GetPresentedPixels();
            char acBuf[16];
            // Padded to eight digits: 0x1a2b becomes 00001a2b.
            std::snprintf(acBuf, sizeof acBuf, "%08x",
                          CCrc32::Of(adw.data(), adw.size() * sizeof(uint32_t)));
            strCrc = acBuf;
        }
        // A frame that was not presented gets an empty string, so the key is in every line.
        frame["crc"] = strCrc;
        // A text that is not UTF-8 is written with replacement characters, never dropped.
        const std::string s =
            frame.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
        if (std::fputs(s.c_str(), m_lpTrace) < 0)
        {
            Failed("cannot write trace " + m_strTraceName + ": " + std::strerror(errno));
        }
    }
    // With an interval of 10, frames 10 and 20 are dumped; if frame 20 was not presented, its turn
    // is skipped, not moved to 21. Dumps work without a trace too.
    if (bPresented && !m_strDumpDir.empty() && nFrame % m_nDumpEvery == 0)
    {
        // The longest name just fits: 7 characters, 20 digits, 4 more and the ending null make 32.
        // Frame 7 gives /frame-00007.png.
        char acName[32];
        std::snprintf(acName, sizeof acName, "/frame-%05llu.png",
                      static_cast<unsigned long long>(nFrame));
        std::string strError;
        if (!CPngWriter::Write(m_strDumpDir + acName, m_Host.GetPresentedPixels().data(),
                               CDIBDraw::kWidth, CDIBDraw::kHeight, strError))
        {
            Failed("cannot write frame dump " + m_strDumpDir + acName + ": " + strError);
        }
    }
}
