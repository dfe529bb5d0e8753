#pragma once
// The callbacks screens hand to platform operations. Any of them may be empty; the dispatchers
// of ZomiqCore run a set one and skip an empty one. A callback may run after the screen that
// gave it is gone, so it must hold only weak references to that screen's objects.

#include <functional>
#include <string>

// An answer arrived (or, with no failure callback given, a request failed).
using SuccessCallback = std::function<void()>;
// A request failed at network level.
using FailCallback = std::function<void()>;
// A Sync request ended; `ok` is the answer handler's verdict, false on a network failure.
using SyncCallback = std::function<void(bool ok)>;
// The answer text or error text of a signed form request.
using TextCallback = std::function<void(const std::string& text)>;
