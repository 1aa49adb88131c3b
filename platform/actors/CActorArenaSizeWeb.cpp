#include "platform/actors/CActorArena.h"

size_t CActorArena::ReserveSize()
{
    // The browser's mmap is plain memory taken at once, and the fullest scene holds well under
    // a hundred actors of a few hundred bytes: a megabyte leaves room many times over.
    return size_t{1} << 20;
}
