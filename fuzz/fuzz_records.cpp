// libFuzzer entry for the stored-record load path; built by fuzz/run.sh.
#include "RecordLoadFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDataFolder("records");  // failed loads are expected here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (!RecordLoadFuzz::Run(data, size, &why)) {
        std::fprintf(stderr, "invariant broken: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
