#pragma once
// The callbacks screens hand to platform operations. Any of them may be empty; the dispatchers
// of ZomiqCore run a set one and skip an empty one. A callback may run after the screen that
// gave it is gone: a screen binds it to itself, `engine::bound_to(*this, [this] {...})`
// (engine/core/owner_bound.h), and once the screen is destroyed the call is skipped.

#include <functional>
#include <string>

#include "engine/core/owner_bound.h"

// An answer arrived (or, with no failure callback given, a request failed).
using SuccessCallback = std::function<void()>;
// A request failed at network level.
using FailCallback = std::function<void()>;
// A Sync request ended; `ok` is the answer handler's verdict, false on a network failure.
using SyncCallback = std::function<void(bool ok)>;
// The answer text or error text of a signed form request.
using TextCallback = std::function<void(const std::string& text)>;
