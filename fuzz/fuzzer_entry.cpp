// The libFuzzer entry of one target; the build compiles it once per target, naming the target.

#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.h"

namespace corvane::fuzz {

void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace corvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    corvane::fuzz::CORVANE_FUZZ_TARGET(data, size);
    return 0;
}
