// The driver the fuzz entries link when they are not built with libFuzzer (every
// build of the project): it runs the entry on each file of the given folders, then on
// deterministic mutations of them, so that `make test` keeps every entry building and
// its invariants checked. fuzz/run.sh builds the same entries with libFuzzer instead.
//
//   fuzz_NAME [-mutations=N] [-seed=S] FOLDER_OR_FILE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// splitmix64: the same mutations on every machine and every run.
struct Generator {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }
};

// Values that parsers tend to get wrong, put where a byte stood.
const char* const kTokens[] = {"0", "-1", "2147483647", "2147483648", "-2147483649", "99999999999999999999", "NaN",
                               "1e999", "_", "|", "||", "__", " ", "\n", "\r\n", "\t", "\"", "\\", "<", ">", "</",
                               "&amp;", "&#0;", "{", "}", "[", "]", ":", ",", "null", "true", "@", "--", "/dev/zero",
                               "\xEF\xBF\xBD", "\xC3", "\xFF"};

std::string Mutate(std::string in, const std::vector<std::string>& seeds, Generator& g) {
    const size_t rounds = 1 + g.Below(4);
    for (size_t k = 0; k < rounds; ++k) {
        const size_t at = g.Below(in.size() + 1);
        switch (g.Below(8)) {
        case 0: if (at < in.size()) in[at] = static_cast<char>(in[at] ^ (1u << g.Below(8))); break;
        case 1: if (at < in.size()) in[at] = static_cast<char>(g.Below(256)); break;
        case 2: in.erase(at, 1 + g.Below(16)); break;
        case 3: in.insert(at, std::string(1 + g.Below(4), static_cast<char>(g.Below(256)))); break;
        case 4: in.resize(at); break;
        case 5: in.insert(at, in.substr(at, 1 + g.Below(64))); break;
        case 6: in.insert(at, kTokens[g.Below(std::size(kTokens))]); break;
        default: {  // a piece of another seed
            const std::string& other = seeds[g.Below(seeds.size())];
            const size_t from = g.Below(other.size() + 1);
            in.insert(at, other.substr(from, 1 + g.Below(256)));
        }
        }
    }
    return in;
}

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    long mutations = 0;
    uint64_t seed = 1;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-mutations=", 0) == 0) mutations = std::strtol(a.c_str() + 11, nullptr, 10);
        else if (a.rfind("-seed=", 0) == 0) seed = std::strtoull(a.c_str() + 6, nullptr, 10);
        else if (std::filesystem::is_directory(a)) {
            for (const auto& e : std::filesystem::directory_iterator(a))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.emplace_back(a);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "%s: no seed files\n", argv[0]);
        return 2;
    }
    std::vector<std::string> seeds;
    for (const auto& f : files) {
        seeds.push_back(Read(f));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seeds.back().data()), seeds.back().size());
    }
    Generator g{seed};
    for (long i = 0; i < mutations; ++i) {
        const std::string input = Mutate(seeds[g.Below(seeds.size())], seeds, g);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%s: %zu seeds and %ld mutations kept every invariant\n", argv[0], seeds.size(), mutations);
    return 0;
}
