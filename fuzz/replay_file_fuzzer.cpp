// Feeds arbitrary bytes to the replay decoder. The first byte chooses whether the last four
// bytes are replaced by the right checksum, so most inputs reach the header and the events
// instead of stopping at the checksum; whatever decodes must encode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) && bytes.size() >= 4) {
        const uint32_t sum = game::replay::ReplayChecksum(std::string_view(bytes).substr(0, bytes.size() - 4));
        for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + size_t(i)] = char((sum >> (8 * i)) & 0xFF);
    }
    try {
        const game::replay::Replay replay = game::replay::DecodeReplay(bytes);
        if (game::replay::EncodeReplay(replay) != bytes) std::abort();
    } catch (const game::replay::ReplayFormatError&) {
    }
    return 0;
}
