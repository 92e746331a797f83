// libFuzzer entry for the StringTables reader.
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return lumkin::fuzz::StringTables(data, size);
}
