// The browser host's settings: what settings.ini says the page plays by, and the page's part of
// it (the scale rule, the recordings kept, each action's keys for the touch controls and help).
#include "platform/host/browser/CBrowserHost.h"

#include "platform/input/CGameAction.h"
#include "platform/input/CKeyBindings.h"
#include "platform/input/CKeys.h"
#include "platform/store/CSettings.h"
#include "platform/store/CSettingsTable.h"

#include <emscripten.h>
#include <sstream>

// The page's glue (web/starcatch-page.js): the scale rule ("" for the page's own), how many
// recordings to keep (-1 for the page's own), and the actions' keys as JSON.
EM_JS(void, StarcatchApplyPage, (const char* lpScaleRule, int nKeep),
      { Module.starcatchApplyPage(UTF8ToString(lpScaleRule), nKeep); });
EM_JS(void, StarcatchKeys, (const char* lpJson), { Module.starcatchKeys(UTF8ToString(lpJson)); });

namespace
{
// The rows the page reads.
constexpr const char* kScaleSection = "Page";
constexpr const char* kScaleKey = "Fit";
constexpr const char* kPauseSection = "Display";
constexpr const char* kPauseKey = "PauseOnFocusLoss";
constexpr const char* kKeepSection = "Replays";
constexpr const char* kKeepKey = "Keep";

// A row that means something on the page, nullptr for none.
const CSettingInfo* PageRow(const char* lpSection, const char* lpKey)
{
    const CSettingInfo* lpRow = CSettingsTable::Find(lpSection, lpKey);
    return lpRow && (lpRow->nPlaces & CSettingInfo::kPage) ? lpRow : nullptr;
}

std::string Quoted(const std::string& str)
{
    std::string strOut = "\"";
    for (char c : str)
    {
        if (c == '"' || c == '\\')
        {
            strOut += '\\';
        }
        strOut += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return strOut + "\"";
}

// The keyboard keys of each bound action, by name, as the bindings' own lines give them.
std::vector<std::pair<std::string, std::vector<int>>>
BoundKeys(const std::vector<std::string>& astrLine)
{
    CKeyBindings bindings;
    std::string strWarning;
    bindings.Parse(astrLine, strWarning); // what it leaves out keeps its defaults, as in play
    std::vector<std::pair<std::string, std::vector<int>>> aBound;
    for (const std::string& strLine : bindings.ToLines())
    {
        const size_t nEquals = strLine.find('=');
        std::istringstream names(strLine.substr(nEquals + 1));
        std::vector<int> anKey;
        for (std::string strName; names >> strName;)
        {
            if (const int nScan = CKeys::FromName(strName))
            {
                anKey.push_back(nScan);
            }
        }
        if (!anKey.empty())
        {
            aBound.emplace_back(strLine.substr(0, nEquals), std::move(anKey));
        }
    }
    return aBound;
}
} // namespace

void CBrowserHost::UseSettings(CSettings* lpSettings)
{
    m_lpSettings = lpSettings;
    // The start's bindings are the game's first: no change to map again.
    m_astrKeyLines = lpSettings ? lpSettings->GetKeyLines() : std::vector<std::string>{};
    ApplySettings();
}

void CBrowserHost::ReloadSettings()
{
    if (!m_lpSettings)
    {
        return;
    }
    std::string strWarning;
    const std::string strPath = m_lpSettings->GetPath();
    m_lpSettings->Load(strPath, strWarning); // a bad file leaves the defaults, as at a start
    ApplySettings();
}

std::vector<std::string> CBrowserHost::GetKeyBindings() const
{
    return m_astrKeyLines;
}

void CBrowserHost::ApplySettings()
{
    m_nSettingsChanges = m_lpSettings ? m_lpSettings->GetChangeCount() : 0;
    const CSettingInfo* lpPause = m_lpSettings ? PageRow(kPauseSection, kPauseKey) : nullptr;
    m_bPauseOnHidden = !lpPause || m_lpSettings->GetBool(kPauseSection, kPauseKey);
    const CSettingInfo* lpScale = m_lpSettings ? PageRow(kScaleSection, kScaleKey) : nullptr;
    const std::string strScale = lpScale ? m_lpSettings->Get(kScaleSection, kScaleKey) : "";
    const CSettingInfo* lpKeep = m_lpSettings ? PageRow(kKeepSection, kKeepKey) : nullptr;
    StarcatchApplyPage(strScale.c_str(),
                       lpKeep ? m_lpSettings->GetInt(kKeepSection, kKeepKey) : -1);
    if (m_lpSettings && m_lpSettings->GetKeyLines() != m_astrKeyLines)
    {
        m_astrKeyLines = m_lpSettings->GetKeyLines();
        ++m_nKeysVersion; // the game maps its keys again at once
    }
    SendKeysToPage();
}

void CBrowserHost::SendKeysToPage()
{
    const auto aBound = BoundKeys(m_astrKeyLines);
    m_abBound.fill(false);
    std::string strJson = "[";
    for (const CGameAction& action : CGameActions::Get())
    {
        std::vector<int> anKey;
        for (int nKey : action.anKey)
        {
            if (nKey == 0)
            {
                break;
            }
            anKey.push_back(nKey);
        }
        bool bBound = false;
        for (const auto& [strName, anBound] : aBound)
        {
            if (CKeys::SameName(strName, action.lpName))
            {
                anKey = anBound;
                bBound = true;
            }
        }
        strJson += strJson.size() > 1 ? ",{" : "{";
        strJson += "\"action\":" + Quoted(action.lpName) + ",\"help\":" + Quoted(action.lpHelp) +
                   ",\"bound\":" + (bBound ? "true" : "false") + ",\"keys\":[";
        for (size_t i = 0; i < anKey.size(); ++i)
        {
            m_abBound[static_cast<size_t>(anKey[i])] = true;
            strJson += (i ? "," : "") + Quoted(CKeys::Find(anKey[i])->lpName);
        }
        strJson += "]}";
    }
    StarcatchKeys((strJson + "]").c_str());
}
