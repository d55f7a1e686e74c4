// zeltdb MANIFEST OUTPUT_DIR: builds the asset database and type table from a manifest.
#include <cstdio>

#include "tools/zeltdb/ManifestCompiler.h"
#include "engine/core/EngineServices.h"

int main(int argc, char** argv) {
    // The engine-wide state the tool's work touches (log, resources) lives here.
    engine::EngineServices services;
    if (argc != 3) {
        std::fprintf(stderr, "usage: zeltdb MANIFEST OUTPUT_DIR\n");
        return 2;
    }
    try {
        zeltdb::ManifestCompiler compiler(zeltdb::ManifestCompiler::KnownProviders());
        auto compiled = compiler.CompileFile(argv[1]);
        return zeltdb::WriteOutputs(compiled, argv[2]) ? 0 : 1;
    } catch (const zeltdb::ManifestError& e) {
        std::fprintf(stderr, "zeltdb: the manifest is refused:\n%s", e.what());
        return 1;
    }
}
