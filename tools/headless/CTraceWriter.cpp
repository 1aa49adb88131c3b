#include "CTraceWriter.h"

#include "CActor.h"
#include "CCrc32.h"
#include "CSceneSwitcher.h"
#include "CScreenLayer.h"
#include "host/CHeadlessHost.h"
#include "host/CPngWriter.h"

#include <cxxabi.h>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

CTraceWriter::CTraceWriter(CHeadlessHost& host, FILE* lpTrace, std::string strDumpDir,
                           uint64_t nDumpEvery)
    : m_Host(host), m_lpTrace(lpTrace), m_strDumpDir(std::move(strDumpDir)),
      m_nDumpEvery(nDumpEvery ? nDumpEvery : 1)
{
}

std::string CTraceWriter::JsonString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
    {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (u < 0x20)
        {
            char acBuf[8];
            std::snprintf(acBuf, sizeof acBuf, "\\u%04x", u);
            out += acBuf;
        }
        else
        {
            out += c;
        }
    }
    return out + "\"";
}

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
    bPresented = bPresented && m_Host.WasPresented();
    if (m_lpTrace)
    {
        std::string s = "{\"frame\":" + std::to_string(nFrame) +
                        ",\"scene\":" + std::to_string(switcher.GetCurrentId()) +
                        ",\"presented\":" + (bPresented ? "true" : "false") +
                        ",\"quit\":" + (bQuit ? "true" : "false") +
                        ",\"stage\":" + std::to_string(app.m_nStage) +
                        ",\"life\":" + std::to_string(app.m_nLife) +
                        ",\"result\":" + std::to_string(app.m_nResult) +
                        ",\"select\":" + std::to_string(app.m_nSelectStage) + ",\"actors\":[";
        bool bFirst = true;
        for (const CActor* lpActor : CActor::GetRegistry())
        {
            s += bFirst ? "" : ",";
            bFirst = false;
            s += "{\"kind\":" + JsonString(KindName(*lpActor)) +
                 ",\"x\":" + std::to_string(lpActor->m_nX) +
                 ",\"y\":" + std::to_string(lpActor->m_nY) +
                 ",\"layer\":" + std::to_string(lpActor->m_nLayer) +
                 ",\"alive\":" + (lpActor->m_bAlive ? "true" : "false") + "}";
        }
        s += "],\"texts\":[";
        bFirst = true;
        for (const CScreenLayer* lpLayer : app.m_Screen.GetLayers())
        {
            std::string strText = lpLayer->GetLayerText();
            if (strText.empty())
            {
                continue;
            }
            s += bFirst ? "" : ",";
            bFirst = false;
            s += "{\"text\":" + JsonString(strText) +
                 ",\"x\":" + std::to_string(lpLayer->GetLayerX()) +
                 ",\"y\":" + std::to_string(lpLayer->GetLayerY()) + "}";
        }
        s += "],\"crc\":\"";
        if (bPresented)
        {
            const auto& adw = m_Host.GetPresentedPixels();
            char acBuf[16];
            std::snprintf(acBuf, sizeof acBuf, "%08x",
                          Crc32(adw.data(), adw.size() * sizeof(uint32_t)));
            s += acBuf;
        }
        s += "\"}\n";
        if (std::fputs(s.c_str(), m_lpTrace) < 0)
        {
            m_bFailed = true;
        }
    }
    if (bPresented && !m_strDumpDir.empty() && nFrame % m_nDumpEvery == 0)
    {
        char acName[32];
        std::snprintf(acName, sizeof acName, "/frame-%05llu.png",
                      static_cast<unsigned long long>(nFrame));
        if (!CPngWriter::Write(m_strDumpDir + acName, m_Host.GetPresentedPixels().data(),
                               CDIBDraw::kWidth, CDIBDraw::kHeight))
        {
            m_bFailed = true;
        }
    }
}
