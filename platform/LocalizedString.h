#pragma once
// A text the scene author points at in the string tables: the controller holds the table and key and
// looks the text up in the player's language when it is shown.

#include <string>

#include "platform/Services.h"

namespace lumkin {

struct LocalizedString {
    std::string table;
    std::string key;

    std::string Get(const Localization& strings) const { return strings.Get(table, key); }
};

}  // namespace lumkin
