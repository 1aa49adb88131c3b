#include "Starcatch/actors/CGameActor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

bool CGameActor::IsHit(CActor* lpOther) const
{
    int bx, by, ax, ay;
    lpOther->GetPos(bx, by);
    GetPos(ax, ay);
    // The squares are summed in 32 bits as the game always did; unsigned arithmetic keeps a
    // wrap (unreachable on the field) defined.
    uint32_t dx = static_cast<uint32_t>(std::abs(static_cast<int64_t>(bx + 32) - (ax + 32)));
    uint32_t dy = static_cast<uint32_t>(std::abs(static_cast<int64_t>(by + 32) - (ay + 32)));
    auto d = static_cast<int32_t>(dx * dx + dy * dy);
    return std::sqrt(static_cast<double>(d)) <= 50.0;
}

void CGameActor::DrawByLayer()
{
    const auto& reg = CActor::GetRegistry();
    for (int nLayer = kLayerBack; nLayer <= kLayerStatus; ++nLayer)
    {
        for (auto it = reg.begin(); it != reg.end(); it = reg.upper_bound(*it))
        {
            if ((*it)->m_nLayer == nLayer)
            {
                (*it)->OnDraw();
            }
        }
    }
}
