/*
 * Posts a form signed with a digest of its values and hands the answer, or the transport's error,
 * to one of two callbacks.
 */
#include "net/signed_form_request.h"

#include <memory>

#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/http.h"
#include "engine/services/service_modules.h"
#include "net/log_redaction.h"

// The parameters are taken by value because the routine goes on after its caller has returned;
// references could dangle by then.
engine::Routine SignedFormRequestRoutine(std::string address, std::vector<FormField> fields, TextCallback onText,
    TextCallback onError)
{
    engine::FormFields form;
    std::string values;
    for (const auto& field : fields) {
        form.emplace_back(field.key, field.value);
        // Keys stay out of the digest: a=1 and b=23 are signed as Md5Hex("123"), so the order of
        // the fields matters.
        values += field.value;
    }
    form.emplace_back("hash", ZomiqCore::Md5Hex(values));
    engine::log_debug("signed form to " + address + " with " + RedactFormForLog(form));
    auto http = engine::Engine::current().module<engine::HttpModule>().client().post_form(address, form);
    co_await http;
    if (http->failed())
        ZomiqCore::InvokeTextCallback(onError, http->error_text());
    else
        ZomiqCore::InvokeTextCallback(onText, http->text());
}

engine::Routine StartSignedFormRequest(std::string address, std::vector<FormField> fields, TextCallback onText,
    TextCallback onError, bool)
{
    return SignedFormRequestRoutine(std::move(address), std::move(fields), std::move(onText), std::move(onError));
}
