/*
 * Serves actor blocks from a 64 MB range of address space by advancing an offset, with
 * VirtualAlloc committing memory just ahead of it. Allocate drives Reserve and Commit and falls
 * back to operator new when either fails or the range is full. Single blocks are not reused; the
 * offset goes back to the start only in Reset, which needs every block to be dead.
 */
#include "platform/actors/CActorArena.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <windows.h>

namespace
{
// Address space only; pages are committed as the arena grows, a megabyte at a time.
constexpr size_t kReserve = size_t{64} << 20;
constexpr size_t kCommitStep = size_t{1} << 20;
constexpr size_t kAlign = 16;

unsigned char* s_lpBase = nullptr;
size_t s_nUsed = 0;
size_t s_nHighWater = 0;
size_t s_nCommitted = 0;
bool s_bWarned = false;

bool Commit(size_t nUpTo)
{
    if (nUpTo <= s_nCommitted)
    {
        return true;
    }
    // Whole megabytes, capped at the range: 3,000,000 becomes 3,145,728. Only the stretch past
    // s_nCommitted is then committed.
    const size_t nNew = std::min(kReserve, (nUpTo + kCommitStep - 1) / kCommitStep * kCommitStep);
    if (!VirtualAlloc(s_lpBase + s_nCommitted, nNew - s_nCommitted, MEM_COMMIT, PAGE_READWRITE))
    {
        return false;
    }
    s_nCommitted = nNew;
    return true;
}
} // namespace

bool CActorArena::Reserve()
{
    if (s_lpBase)
    {
        return true;
    }
    void* p = VirtualAlloc(nullptr, kReserve, MEM_RESERVE, PAGE_NOACCESS);
    if (!p)
    {
        return false;
    }
    s_lpBase = static_cast<unsigned char*>(p);
    return true;
}

void* CActorArena::Allocate(size_t nSize)
{
    // Rounds up to a multiple of 16, so 40 takes 48 bytes and the next block stays aligned.
    size_t nRounded = (nSize + kAlign - 1) & ~(kAlign - 1);
    if (Reserve() && nRounded <= kReserve - s_nUsed && Commit(s_nUsed + nRounded))
    {
        unsigned char* p = s_lpBase + s_nUsed;
        s_nUsed += nRounded;
        if (s_nUsed > s_nHighWater)
        {
            s_nHighWater = s_nUsed;
        }
        return p;
    }
    if (!s_bWarned)
    {
        // Stays set for the life of the process; Reset does not clear it, so the warning appears
        // once.
        s_bWarned = true;
        std::fputs("starcatch: actor arena exhausted; replays may no longer be exact\n", stderr);
    }
    return ::operator new(nSize);
}

void CActorArena::Free(void* lpBlock, size_t)
{
    auto* p = static_cast<unsigned char*>(lpBlock);
    if (s_lpBase && p >= s_lpBase && p < s_lpBase + kReserve)
    {
        return;
    }
    ::operator delete(lpBlock);
}

void CActorArena::Reset()
{
    if (!s_lpBase)
    {
        return;
    }
    // Give the touched pages back after a big scene so that memory stays flat.
    if (s_nHighWater > (size_t{1} << 20))
    {
        // Decommitting keeps the address range reserved, so s_lpBase stays valid and later blocks
        // start at the same address.
        VirtualFree(s_lpBase, s_nCommitted, MEM_DECOMMIT);
        s_nCommitted = 0;
        s_nHighWater = 0;
    }
    s_nUsed = 0;
}

size_t CActorArena::GetUsed()
{
    return s_nUsed;
}
