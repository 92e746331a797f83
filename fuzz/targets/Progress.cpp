// libFuzzer entry for the Progress reader.
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return lumkin::fuzz::Progress(data, size);
}
