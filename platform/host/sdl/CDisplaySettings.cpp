/*
 * Converts between the settings' [Display] rows and the host's own fields, in both directions.
 */
#include "platform/host/sdl/CDisplaySettings.h"

#include "platform/store/CSettings.h"

void CDisplaySettings::Read(const CSettings& settings)
{
    m_bScaleSaved = settings.IsGiven("Display", "Scale");
    if (m_bScaleSaved)
    {
        m_nScale = settings.GetInt("Display", "Scale");
    }
    m_bFullscreen = settings.GetBool("Display", "Fullscreen");
    // Any value other than "whole" means the aspect fit.
    m_eFit = settings.Get("Display", "Fit") == "whole" ? CDisplayLayout::EFit::kWhole
                                                       : CDisplayLayout::EFit::kAspect;
}

bool CDisplaySettings::Save(CSettings& settings, std::string& strError) const
{
    // The scale is written even if Read found none, so m_nScale must hold the wanted one by now.
    return settings.Set("Display",
                        {{"Scale", std::to_string(m_nScale)},
                         {"Fullscreen", m_bFullscreen ? "1" : "0"},
                         {"Fit", m_eFit == CDisplayLayout::EFit::kWhole ? "whole" : "aspect"}},
                        strError);
}
