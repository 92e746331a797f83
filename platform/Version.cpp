/*
 * Returns the version text the build supplies as LUMKIN_VERSION.
 */
#include "platform/Version.h"

namespace lumkin {
const char* GameVersion() {
    return LUMKIN_VERSION;
}
}  // namespace lumkin
