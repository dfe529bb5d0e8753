/*
 * Hashes with the engine's MD5 state, run once over a whole text or kept open between appends.
 */
#include "core/md5.h"

#include "engine/services/crypto.h"
#include "engine/services/md5_state.h"

std::string MD5::Md5Sum(std::string_view text)
{
    engine::Md5State state;
    state.update(text);
    return engine::to_hex(state.finish());
}

struct Md5Prefix::Context {
    engine::Md5State running;
};

Md5Prefix::Md5Prefix() : context_(std::make_unique<Context>()) {}

// Defaulted here, where Context is complete; unique_ptr cannot delete an incomplete type.
Md5Prefix::~Md5Prefix() = default;

void Md5Prefix::reset() { context_->running = engine::Md5State(); }

void Md5Prefix::append(std::string_view bytes) { context_->running.update(bytes); }

std::string Md5Prefix::digest_with(std::string_view ending) const
{
    // The ending goes into a copy: after append("ab"), digest_with("c") gives Md5Sum("abc"), and
    // later appends still follow "ab".
    engine::Md5State copy = context_->running;
    copy.update(ending);
    return engine::to_hex(copy.finish());
}
