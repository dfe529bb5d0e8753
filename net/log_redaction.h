#pragma once
// What the transport writes to the log about a request and its answer, with every password,
// password hash, token and signature replaced by "***". Used for the request's form and for the
// answer text (a tagged sync answer keeps its tag in front of the redacted JSON).

#include <string>
#include <string_view>

#include "engine/services/http.h"

// "name=value&..." in the form's order; secret fields show "***".
std::string RedactFormForLog(const engine::FormFields& fields);
// The answer as JSON with secret members replaced at any depth. A text that is not JSON is
// described by its length only, since nothing tells what it holds.
std::string RedactAnswerForLog(std::string_view text);
// True for the field and member names that hold secrets.
bool IsSecretName(std::string_view name);
