/*
 * Hands out 16-byte-aligned blocks by moving one offset up through a single reserved region; base,
 * offset and commit level are statics shared by the whole process. Allocate reserves the region on
 * first use, commits pages ahead of the offset and turns to operator new when the region cannot
 * serve. Free gives no space back to the region: only Reset rewinds the offset, so it must run
 * when no block is live.
 */
#include "platform/actors/CActorArena.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SC_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SC_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SC_POISON(p, n) ((void)(p), (void)(n))
#define SC_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace
{
constexpr size_t kAlign = 16;
constexpr size_t kCommitStep = size_t{1} << 20;

unsigned char* s_lpBase = nullptr;
size_t s_nUsed = 0;
size_t s_nHighWater = 0;
size_t s_nCommitted = 0;
bool s_bWarned = false;
} // namespace

bool CActorArena::Commit(size_t nUpTo)
{
    if (nUpTo <= s_nCommitted)
    {
        return true;
    }
    // Rounds up to whole megabytes, so small blocks rarely need a commit: 1,048,592 asks for
    // 2,097,152. The cap keeps the last step inside the region.
    const size_t nTo =
        std::min(ReserveSize(), (nUpTo + kCommitStep - 1) / kCommitStep * kCommitStep);
    if (!CommitPages(s_lpBase, s_nCommitted, nTo))
    {
        return false;
    }
    s_nCommitted = nTo;
    return true;
}

bool CActorArena::Reserve()
{
    if (s_lpBase)
    {
        return true;
    }
    void* p = ReservePages(ReserveSize());
    if (!p)
    {
        return false;
    }
    s_lpBase = static_cast<unsigned char*>(p);
    SC_POISON(s_lpBase, ReserveSize());
    return true;
}

void* CActorArena::Allocate(size_t nSize)
{
    size_t nRounded = (nSize + kAlign - 1) & ~(kAlign - 1);
    // Reserve comes first because Commit needs the base. Comparing with the space left cannot
    // wrap, as s_nUsed stays within the region.
    if (Reserve() && nRounded <= ReserveSize() - s_nUsed && Commit(s_nUsed + nRounded))
    {
        unsigned char* p = s_lpBase + s_nUsed;
        s_nUsed += nRounded;
        if (s_nUsed > s_nHighWater)
        {
            s_nHighWater = s_nUsed;
        }
        SC_UNPOISON(p, nSize);
        return p;
    }
    if (!s_bWarned)
    {
        s_bWarned = true;
        std::fputs("starcatch: actor arena exhausted; replays may no longer be exact\n", stderr);
    }
    return ::operator new(nSize);
}

void CActorArena::Free(void* lpBlock, size_t nSize)
{
    auto* p = static_cast<unsigned char*>(lpBlock);
    // The address alone tells arena blocks from those of the operator new fallback.
    if (s_lpBase && p >= s_lpBase && p < s_lpBase + ReserveSize())
    {
        SC_POISON(p, (nSize + kAlign - 1) & ~(kAlign - 1));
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
        DropPages(s_lpBase, s_nCommitted);
        // Must fall to zero with the pages, or Commit would take them as still usable.
        s_nCommitted = 0;
        s_nHighWater = 0;
    }
    s_nUsed = 0;
}

size_t CActorArena::GetUsed()
{
    return s_nUsed;
}
