// libFuzzer entry for the SavedBoard reader.
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return lumkin::fuzz::SavedBoard(data, size);
}
