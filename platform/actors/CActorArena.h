#pragma once

#include <cstddef>

// Storage for actors. Blocks are handed out at rising addresses from one reserved region and
// the region starts over once every actor is gone, so the registry's address order is also the
// order of creation: a key script replays to the same frames in every build and on every
// machine. Freed and unused space is poisoned for AddressSanitizer.
class CActorArena
{
  public:
    static void* Allocate(size_t nSize);
    static void Free(void* lpBlock, size_t nSize);
    // Called when no actor is left: every block is free, so the region starts over.
    static void Reset();
    static size_t GetUsed();

  private:
    static bool Reserve();
    static bool Commit(size_t nUpTo);
    // The system's part (CActorArenaPages.cpp, and its twin for each system): address space
    // reserved without memory, pages made usable as the arena grows, touched pages given back.
    static void* ReservePages(size_t nSize);
    static bool CommitPages(void* lpBase, size_t nFrom, size_t nTo);
    static void DropPages(void* lpBase, size_t nSize);
    // How much address space the region takes (CActorArenaSize.cpp, and its twins).
    static size_t ReserveSize();
};
