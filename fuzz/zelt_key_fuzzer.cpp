// Feeds arbitrary bytes to the key decoder, both as raw key bytes and as a stored key
// text, and checks that whatever decodes encodes back to the same key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "assets/database/KeyCodec.h"
#include "assets/database/ZeltKey.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace {
struct FuzzRecord {};

bool Setup() {
    // The fuzzer's whole run happens inside one set of engine services (never freed: the
    // fuzzer ends the process itself).
    static engine::EngineServices* services = new engine::EngineServices();
    (void)services;
    engine::Log::SetEchoToStderr(false);
    // A type the decoder can resolve, so the type and record paths run to their end.
    engine::TypeRegistry::Register<FuzzRecord>("Fuzz.Record", "Fuzz");
    return true;
}

void CheckRoundTrip(const assets::KeyObject& key) {
    if (key.IsAbsent()) return;
    if (!(assets::KeyCodec::Decode(assets::KeyCodec::Encode(key)) == key)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    CheckRoundTrip(assets::KeyCodec::Decode(std::span<const uint8_t>(data, size)));
    CheckRoundTrip(assets::ZeltKey(std::string(reinterpret_cast<const char*>(data), size)).To());
    return 0;
}
