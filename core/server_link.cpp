#include "core/server_link.h"

#include "core/upward.h"

// The link is one of the upward calls, so it is reset with them.
ServerLink& ServerLink::get() { return UpwardCalls::get().server; }

void ServerLink::reset() { get() = ServerLink{}; }
