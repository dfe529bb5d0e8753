#include "core/md5.h"

#include "engine/services/crypto.h"

std::string MD5::Md5Sum(std::string_view text) { return engine::md5_hex(text); }
