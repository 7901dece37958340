// libFuzzer entry: any bytes as a message body. The sanitizers catch a read outside them; the
// round trip catches a decode that accepts what it should not.
#include "tests/support/CueMessageCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = CheckDecodeRoundTrip(std::span<const unsigned char>(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
