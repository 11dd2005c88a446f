// libFuzzer entry for the stored-record load path; built by fuzz/run.sh.
#include "RecordLoadFuzz.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::string folder = "/tmp/cardmere-fuzz-XXXXXX";
    if (!::mkdtemp(folder.data())) std::abort();
    engine::DataFolder::Set(folder);
    engine::Log::SetSink([](engine::LogType, std::string_view) {}); // failed loads are expected here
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
