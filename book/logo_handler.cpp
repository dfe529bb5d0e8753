#include "book/logo_handler.h"

#include "book/platform_calls.h"
#include "engine/core/object.h"

void LogoHandler::update()
{
    if (!ZomiqCalls::ShowLogo())
        object().set_active(false);
}
