#include "core/zomiq.h"

// Until the language tables are loaded, every key stands for itself.
std::string Zomiq::translate(const std::string& key, int)
{
    return key;
}
