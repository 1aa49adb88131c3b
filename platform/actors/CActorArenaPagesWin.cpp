#include "platform/actors/CActorArena.h"

#include <windows.h>

// Windows: address space reserved, and pages committed as the arena grows (a commit counts
// against the system's limit at once), decommitted when given back.
void* CActorArena::ReservePages(size_t nSize)
{
    return VirtualAlloc(nullptr, nSize, MEM_RESERVE, PAGE_NOACCESS);
}

bool CActorArena::CommitPages(void* lpBase, size_t nFrom, size_t nTo)
{
    return VirtualAlloc(static_cast<unsigned char*>(lpBase) + nFrom, nTo - nFrom, MEM_COMMIT,
                        PAGE_READWRITE) != nullptr;
}

void CActorArena::DropPages(void* lpBase, size_t nSize)
{
    VirtualFree(lpBase, nSize, MEM_DECOMMIT);
}
