/*
 * Turns a recorded keyless run into key lines that bring the player to a chosen contact in the
 * earliest possible frame. Plan collects the ball and star positions, searches the player's
 * reachable positions frame by frame with Move and Dist2, and hands the winning route to Keys,
 * which writes only changes of direction. ReadDumpPng stands apart from the planning and unpacks a
 * picture into pixels.
 */
#include "tests/flow/CPilot.h"

#include <cmath>
#include <memory>

#include <stb_image.h>

namespace
{
struct CPoint
{
    int x, y;
};

// Squared, so contact is tested in whole numbers: offsets of 30 and 40 give 2500, which Plan still
// counts as touching.
int Dist2(CPoint a, CPoint b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

CPoint Move(CPoint p, int dx, int dy)
{
    // A diagonal step moves 8 on both axes. The clamp can shorten a step: from x 586 a move right
    // gives 594, which becomes 590.
    int nx = p.x + 8 * dx, ny = p.y + 8 * dy;
    nx = nx < -15 ? -15 : nx >= 590 ? 590 : nx;
    ny = ny < -15 ? -15 : ny >= 430 ? 430 : ny;
    return CPoint{nx, ny};
}

std::string Keys(int nFrame, int dx, int dy, int ox, int oy)
{
    std::string s;
    auto Change = [&](int nOld, int nNew, const char* lpNeg, const char* lpPos)
    {
        if (nOld == nNew)
        {
            return;
        }
        // The old key goes up before the opposite one goes down. Turning from left to right in
        // frame 12 gives "12 Left up", then "12 Right down".
        if (nOld != 0)
        {
            s += std::to_string(nFrame) + " " + (nOld < 0 ? lpNeg : lpPos) + " up\n";
        }
        if (nNew != 0)
        {
            s += std::to_string(nFrame) + " " + (nNew < 0 ? lpNeg : lpPos) + " down\n";
        }
    };
    Change(ox, dx, "Left", "Right");
    Change(oy, dy, "Up", "Down");
    return s;
}
} // namespace

std::string CPilot::Tap(int nIndex, const std::string& strKey)
{
    return std::to_string(nIndex + 1) + " " + strKey + " down\n" + std::to_string(nIndex + 2) +
           " " + strKey + " up\n";
}

int CPilot::Plan(const CRunner& r, int nFirstPlay, EGoal eGoal, std::string& strScript)
{
    // Every frame's ball and stars, from the keyless run.
    const auto& aFrame = r.Frames();
    std::vector<CPoint> aBall;
    std::vector<std::vector<CPoint>> aaStar;
    for (size_t i = static_cast<size_t>(nFirstPlay); i < aFrame.size(); ++i)
    {
        const CJson& f = aFrame[i];
        // Positions are known only while the keyless run is still playing, so the plan can reach
        // no further than its own contact or scene change.
        if (f.at("scene").get<int>() != 2 || f.at("result").get<int>() != 0)
        {
            break;
        }
        const CJson& ball = *r.Actors(f, "CBall").at(0);
        aBall.push_back(CPoint{ball.at("x").get<int>(), ball.at("y").get<int>()});
        aaStar.emplace_back();
        for (const CJson* lpStar : r.Actors(f, "CStar"))
        {
            aaStar.back().push_back(
                CPoint{(*lpStar).at("x").get<int>(), (*lpStar).at("y").get<int>()});
        }
    }
    // Breadth-first over the player's positions frame by frame: the first frame in which the
    // goal is touched (and, for a clear, no star at the same time).
    struct CStep
    {
        CPoint p;
        int nParent;
        int dx, dy;
    };
    // Level t holds the positions the player can have at frame index nFirstPlay + t. Level 0 is
    // the start and is not tested for contact.
    std::vector<std::vector<CStep>> aaLevel(1, std::vector<CStep>{CStep{CPoint{50, 50}, -1, 0, 0}});
    for (size_t t = 1; t < aBall.size(); ++t)
    {
        std::vector<CStep> aNext;
        // Fresh for each frame, because a place visited earlier may be worth returning to once the
        // ball and stars have moved. Within one frame the first route to a position is enough,
        // which bounds the level's size.
        std::vector<bool> abSeen(size_t{700} * 560, false);
        // This reference points into aaLevel, so aaLevel may grow only after its last use in this
        // pass.
        const auto& aPrev = aaLevel.back();
        for (size_t k = 0; k < aPrev.size(); ++k)
        {
            for (int dy = -1; dy <= 1; ++dy)
            {
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const CPoint q = Move(aPrev[k].p, dx, dy);
                    // The offset of 20 keeps both parts positive, and x + 20 is at most 610, below
                    // the row width of 700, so no two positions share a key. The start at 50, 50
                    // gives 70 * 700 + 70 = 49070.
                    const size_t nKey =
                        static_cast<size_t>(q.y + 20) * 700 + static_cast<size_t>(q.x + 20);
                    if (abSeen[nKey])
                    {
                        continue;
                    }
                    abSeen[nKey] = true;
                    bool bStar = false;
                    for (const CPoint& st : aaStar[t])
                    {
                        bStar = bStar || Dist2(q, st) <= 2500;
                    }
                    const bool bBall = Dist2(q, aBall[t]) <= 2500;
                    // Stored before the goal test so that a winning step is the last of its level,
                    // where the walk back begins.
                    aNext.push_back(CStep{q, static_cast<int>(k), dx, dy});
                    const bool bGoal = eGoal == EGoal::Clear ? bBall && !bStar : bStar;
                    if (bGoal)
                    {
                        aaLevel.push_back(std::move(aNext));
                        // Walk back to the start, then write the keys forwards.
                        std::vector<std::pair<int, int>> aMove(aaLevel.size());
                        int nIndex = static_cast<int>(aaLevel.back().size()) - 1;
                        for (size_t lv = aaLevel.size() - 1; lv > 0; --lv)
                        {
                            const CStep& st = aaLevel[lv][static_cast<size_t>(nIndex)];
                            aMove[lv] = {st.dx, st.dy};
                            nIndex = st.nParent;
                        }
                        int ox = 0, oy = 0;
                        for (size_t lv = 1; lv < aaLevel.size(); ++lv)
                        {
                            // Scripts count frames from 1 and indexes from 0, hence the + 1.
                            const int nFrame = nFirstPlay + static_cast<int>(lv) + 1;
                            strScript += Keys(nFrame, aMove[lv].first, aMove[lv].second, ox, oy);
                            ox = aMove[lv].first;
                            oy = aMove[lv].second;
                        }
                        // Releases whatever is still held in the frame after the contact, so the
                        // script can be extended without stuck keys.
                        strScript +=
                            Keys(nFirstPlay + static_cast<int>(aaLevel.size()) + 1, 0, 0, ox, oy);
                        return nFirstPlay + static_cast<int>(aaLevel.size()) - 1;
                    }
                    if (bStar || bBall)
                    {
                        aNext.pop_back(); // the stage would end here the wrong way
                    }
                }
            }
        }
        aaLevel.push_back(std::move(aNext));
    }
    // The route died out or the recording ended first; strScript is unchanged.
    return -1;
}

bool ReadDumpPng(const std::string& strPath, std::vector<uint32_t>& adwPixel, int& nWidth,
                 int& nHeight)
{
    int nChannels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> lpData(
        stbi_load(strPath.c_str(), &nWidth, &nHeight, &nChannels, 3), stbi_image_free);
    // nChannels is the file's own count even though 3 were requested, so a picture with alpha is
    // refused too.
    if (!lpData || nChannels != 3)
    {
        return false;
    }
    const size_t nCount = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    adwPixel.assign(nCount, 0);
    for (size_t i = 0; i < nCount; ++i)
    {
        const stbi_uc* p = lpData.get() + 3 * i;
        // Packed as 0xRRGGBB, so cyan reads 0x00FFFF.
        adwPixel[i] =
            (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
    return true;
}
