#pragma once
// ServerAnswerHandler: what each server answer changes on the device, chosen by the request tag
// the transport wrote into the answer's `type`. It caches the answers of the list requests for
// the facade's getters, keeps the login token, asks for a full sync after money moved on the
// server, and reacts to the sync answer's error codes. The "OK" sync answer itself is applied
// through the server link's sync applier.
//
// Only a sync answer clears the one-sync-in-flight flag: an unrelated answer that cleared it
// would let two syncs fly at once.

#include <optional>
#include <string_view>

#include "core/data_models.h"

class ServerAnswerHandler {
public:
    ServerAnswerHandler() = delete;

    // Applies one answer; returns whether its `result` is exactly "OK".
    static bool HandleAnswer(const Result& answer);
    // The re-login dialog's action: loads the login scene.
    static void OpenLoginScene();
    // The preference key that caches "OK" answers of a list type, or none.
    static std::optional<std::string_view> CacheKeyOf(std::string_view type);
};
