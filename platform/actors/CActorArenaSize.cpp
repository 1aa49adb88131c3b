#include "platform/actors/CActorArena.h"

size_t CActorArena::ReserveSize()
{
    return size_t{64} << 20; // address space only; pages are touched on use
}
