// libFuzzer entry for the ScriptParser reader.
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return lumkin::fuzz::ScriptParser(data, size);
}
