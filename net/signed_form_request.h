#pragma once
// A generic signed form post to any address: the fields in order, then "hash", the Md5Hex of
// the values joined in order. The answer text goes to onText unparsed, whatever its status; a
// request that reaches no server gives onError the client's error text.

#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/shared_records.h"
#include "engine/core/routine.h"

// The routine has not run yet; the flag has no effect.
engine::Routine StartSignedFormRequest(std::string address, std::vector<FormField> fields, TextCallback onText,
    TextCallback onError, bool flag = false);
engine::Routine SignedFormRequestRoutine(std::string address, std::vector<FormField> fields, TextCallback onText,
    TextCallback onError);
