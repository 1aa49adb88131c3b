#include "platform/actors/CActorArena.h"

#include <sys/mman.h>

// POSIX: the reservation is mapped at once without swap behind it, so its pages need no
// commit; given back, they read as zero when touched again.
void* CActorArena::ReservePages(size_t nSize)
{
    void* p = mmap(nullptr, nSize, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool CActorArena::CommitPages(void*, size_t, size_t)
{
    return true;
}

void CActorArena::DropPages(void* lpBase, size_t nSize)
{
    madvise(lpBase, nSize, MADV_DONTNEED);
}
