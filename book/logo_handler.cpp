/*
 * Reads the platform setting every frame until the object is hidden.
 */
#include "book/logo_handler.h"

#include "core/zomiq.h"
#include "engine/core/object.h"

void LogoHandler::update()
{
    if (!Zomiq::ShowLogo())
        object().set_active(false);
}
