#pragma once

#include <cstddef>
#include <set>

// Base of everything on the play field. Every actor is registered from construction to
// destruction in one registry ordered by address, and only CollectDead deletes actors.
class CActor
{
  public:
    CActor();
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;

    virtual void OnIdle() {}
    virtual void OnDraw() {}
    virtual void OnMove() {}
    virtual void Kill() { m_bAlive = false; }
    virtual int GetPriority() { return 0; }
    virtual ~CActor();

    void SetPos(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    void GetPos(int& x, int& y) const
    {
        x = m_nX;
        y = m_nY;
    }

    static void IdleAll();
    static void MoveAll();
    static void KillUpTo(int nPriority);
    static void CollectDead();
    static const std::set<CActor*>& GetRegistry();

    // Actors come from CActorArena, so address order is creation order.
    static void* operator new(size_t nSize);
    static void operator delete(void* lpBlock, size_t nSize);

    bool m_bAlive = true;
    int m_nX = 0;
    int m_nY = 0;
    int m_nLayer = 0;
};
