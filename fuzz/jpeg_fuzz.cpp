#include "fuzz/load_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    LoadFile("jpg", Data, Size);
    return 0;
}
