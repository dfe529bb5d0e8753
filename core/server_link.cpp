#include "core/server_link.h"

ServerLink& ServerLink::get()
{
    static ServerLink link;
    return link;
}

void ServerLink::reset() { get() = ServerLink{}; }
