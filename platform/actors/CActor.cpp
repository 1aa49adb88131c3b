#include "platform/actors/CActor.h"

#include "platform/actors/CActorArena.h"

namespace
{
std::set<CActor*>& Registry()
{
    static std::set<CActor*> s_setActor;
    return s_setActor;
}

// Calls fn on every live actor in address order. The next actor is found after the call
// returns, so one killed earlier in the pass is skipped.
template <class F> void ForEachLive(F fn)
{
    auto& reg = Registry();
    auto it = reg.begin();
    while (it != reg.end())
    {
        CActor* lpActor = *it;
        if (lpActor->m_bAlive)
        {
            fn(lpActor);
        }
        it = reg.upper_bound(lpActor);
    }
}
} // namespace

CActor::CActor()
{
    Registry().insert(this);
}

CActor::~CActor()
{
    Registry().erase(this);
}

void CActor::IdleAll()
{
    ForEachLive([](CActor* a) { a->OnIdle(); });
}

void CActor::MoveAll()
{
    ForEachLive([](CActor* a) { a->OnMove(); });
}

void CActor::KillUpTo(int nPriority)
{
    auto& reg = Registry();
    for (auto it = reg.begin(); it != reg.end(); it = reg.upper_bound(*it))
    {
        CActor* lpActor = *it;
        if (lpActor->GetPriority() <= nPriority)
        {
            lpActor->Kill();
        }
    }
}

void CActor::CollectDead()
{
    auto& reg = Registry();
    auto it = reg.begin();
    while (it != reg.end())
    {
        CActor* lpActor = *it;
        ++it; // step on first: the destructor takes the dead one out
        if (!lpActor->m_bAlive)
        {
            delete lpActor;
        }
    }
}

const std::set<CActor*>& CActor::GetRegistry()
{
    return Registry();
}

void* CActor::operator new(size_t nSize)
{
    return CActorArena::Allocate(nSize);
}

void CActor::operator delete(void* lpBlock, size_t nSize)
{
    CActorArena::Free(lpBlock, nSize);
    if (Registry().empty())
    {
        CActorArena::Reset();
    }
}
