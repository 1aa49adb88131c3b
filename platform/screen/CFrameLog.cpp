#include "platform/screen/CFrameLog.h"

#include "platform/surface/CDIB32.h"

#include <algorithm>

bool CFrameLog::CCall::RedrawChangesNothing() const
{
    return std::visit([](const auto& a) { return a.kRedrawChangesNothing; }, args);
}

const CDIB32* CFrameLog::CCall::GetSource() const
{
    return std::visit([](const auto& kind) { return kind.GetSource(); }, args);
}

CFrameLog::CSource CFrameLog::Source(const CDIB32& src)
{
    return CSource{&src, src.GetVersion(), src.GetColorKey()};
}

bool CFrameLog::IsWholeClear(const CCall& call) const
{
    return std::holds_alternative<CClear>(call.args) && call.rcBounds == m_Surface.GetRect();
}

bool CFrameLog::Repeats(const std::vector<CCall>& aList, const CCall& call)
{
    if (!call.RedrawChangesNothing())
    {
        return false;
    }
    for (size_t i = aList.size(); i-- > 0;)
    {
        if (aList[i].SameAs(call))
        {
            return true;
        }
        if (Overlap(aList[i].rcBounds, call.rcBounds))
        {
            return false;
        }
    }
    return false;
}

void CFrameLog::Note(CCall&& call)
{
    if (IsWholeClear(call))
    {
        // A new picture: nothing drawn before it shows any more.
        m_aNow.clear();
        m_aNow.push_back(std::move(call));
        m_eNow = ENow::Described;
        m_bOverShown = false;
        return;
    }
    if (call.GetSource() == &m_Surface)
    {
        Lose(); // read from the pixels outside its bounds: no list can say what it wrote
        return;
    }
    switch (m_eNow)
    {
    case ENow::Unknown:
        return;
    case ENow::Shown:
        // A scene that leaves its last picture and draws over it (the text layers every frame):
        // a copy made again over itself changes nothing, and the shown list goes on.
        if (!m_bShownValid)
        {
            m_eNow = ENow::Unknown;
            return;
        }
        if (Repeats(m_aShown, call))
        {
            return;
        }
        m_aNow = m_aShown;
        m_eNow = ENow::Described;
        m_bOverShown = true;
        break;
    case ENow::Described:
        // Only over a shown picture: within a frame from its clear, a call is seldom made
        // twice, and looking for one would cost a walk back over the list for every call.
        if (m_bOverShown && Repeats(m_aNow, call))
        {
            return;
        }
        break;
    }
    if (m_aNow.size() >= 4096)
    {
        // A picture built up over thousands of frames is not worth describing: the next whole
        // clear starts afresh.
        Lose();
        return;
    }
    m_aNow.push_back(std::move(call));
}

void CFrameLog::Lose()
{
    m_aNow.clear();
    m_eNow = ENow::Unknown;
}

const std::vector<CRect>& CFrameLog::GetChanged()
{
    m_aChanged.clear();
    switch (m_eNow)
    {
    case ENow::Shown:
        return m_aChanged;
    case ENow::Described:
        // Both lists start with a whole clear; outside every later call of either, both frames
        // are that clear's colour.
        if (m_bShownValid && m_aShown[0].args == m_aNow[0].args)
        {
            Differences(m_aShown, m_aNow, m_aChanged);
            Merge(m_aChanged);
            // Pieces by the hundred cost the window system more than the whole frame.
            if (m_aChanged.size() <= 256)
            {
                return m_aChanged;
            }
            m_aChanged.clear();
        }
        break;
    case ENow::Unknown:
        break;
    }
    m_aChanged.push_back(m_Surface.GetRect());
    return m_aChanged;
}

bool CFrameLog::GetDrawnSinceClear(uint32_t dwColor, std::vector<CRect>& aOut) const
{
    aOut.clear();
    if (m_eNow == ENow::Unknown || (m_eNow == ENow::Shown && !m_bShownValid))
    {
        return false;
    }
    const std::vector<CCall>& aList = m_eNow == ENow::Shown ? m_aShown : m_aNow;
    const auto* lpClear = std::get_if<CClear>(&aList[0].args);
    if (!lpClear || lpClear->dwColor != dwColor)
    {
        return false;
    }
    // Past a whole surface's worth (or too many pieces) a plain clear is cheaper.
    const CRect rcAll = m_Surface.GetRect();
    int64_t nPixels = 0;
    for (size_t i = 1; i < aList.size(); ++i)
    {
        nPixels += int64_t{aList[i].rcBounds.Width()} * aList[i].rcBounds.Height();
        if (i > 512 || nPixels >= int64_t{rcAll.Width()} * rcAll.Height())
        {
            aOut.clear();
            return false;
        }
        aOut.push_back(aList[i].rcBounds);
    }
    return true;
}

void CFrameLog::Shown()
{
    switch (m_eNow)
    {
    case ENow::Shown:
        return;
    case ENow::Described:
        m_aShown.swap(m_aNow);
        m_bShownValid = true;
        break;
    case ENow::Unknown:
        m_bShownValid = false;
        break;
    }
    m_aNow.clear();
    m_eNow = ENow::Shown;
}

void CFrameLog::Differences(const std::vector<CCall>& aOld, const std::vector<CCall>& aNew,
                            std::vector<CRect>& aOut)
{
    // A pixel outside every unpaired call is touched by the same calls in the same order in
    // both lists, so it ends the same. Pairing: the common head, the common tail, and in
    // between call by call when both middles are as long (a moved sprite), else nothing.
    const size_t nOld = aOld.size(), nNew = aNew.size();
    size_t nHead = 0;
    while (nHead < nOld && nHead < nNew && aOld[nHead].SameAs(aNew[nHead]))
    {
        ++nHead;
    }
    size_t nTail = 0;
    while (nTail < nOld - nHead && nTail < nNew - nHead &&
           aOld[nOld - 1 - nTail].SameAs(aNew[nNew - 1 - nTail]))
    {
        ++nTail;
    }
    const size_t nOldMid = nOld - nHead - nTail, nNewMid = nNew - nHead - nTail;
    if (nOldMid == nNewMid)
    {
        for (size_t i = nHead; i < nHead + nOldMid; ++i)
        {
            if (!aOld[i].SameAs(aNew[i]))
            {
                // Mostly one sprite a little moved: one rectangle for both places.
                const CRect& a = aOld[i].rcBounds;
                const CRect& b = aNew[i].rcBounds;
                if (Overlap(a, b))
                {
                    aOut.push_back(Bound(a, b));
                }
                else
                {
                    aOut.push_back(a);
                    aOut.push_back(b);
                }
            }
        }
        return;
    }
    for (size_t i = nHead; i < nHead + nOldMid; ++i)
    {
        aOut.push_back(aOld[i].rcBounds);
    }
    for (size_t i = nHead; i < nHead + nNewMid; ++i)
    {
        aOut.push_back(aNew[i].rcBounds);
    }
}

void CFrameLog::Merge(std::vector<CRect>& aRect)
{
    std::erase_if(aRect, [](const CRect& rc) { return rc.IsEmpty(); });
    // Sorted by top, a rectangle can only overlap those after it that start above its bottom.
    // A merged rectangle may reach others again, so passes repeat until one merges nothing;
    // two passes are the rule.
    for (bool bMerged = true; bMerged;)
    {
        bMerged = false;
        std::sort(aRect.begin(), aRect.end(),
                  [](const CRect& a, const CRect& b) { return a.top < b.top; });
        const size_t n = aRect.size();
        for (size_t i = 0; i < n; ++i)
        {
            if (aRect[i].IsEmpty())
            {
                continue;
            }
            for (size_t j = i + 1; j < n && aRect[j].top < aRect[i].bottom; ++j)
            {
                if (Overlap(aRect[i], aRect[j]))
                {
                    aRect[i] = Bound(aRect[i], aRect[j]);
                    aRect[j] = CRect{};
                    bMerged = true;
                }
            }
        }
        std::erase_if(aRect, [](const CRect& rc) { return rc.IsEmpty(); });
    }
}
