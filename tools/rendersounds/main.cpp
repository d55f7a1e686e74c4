// Writes every game sound to a WAV file for listening and measuring, and reports how long
// the synthesis took. Usage: render_game_sounds [output-dir]
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "audio/GameSounds.h"
#include "engine/audio/WavFile.h"

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "game-sounds";
    try {
        std::filesystem::create_directories(dir);
        auto start = std::chrono::steady_clock::now();
        game::GameSoundSet sounds = game::BuildGameSounds();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        for (const auto& [name, clip] : sounds) {
            engine::WavFile::Write(*clip, (dir / (name + ".wav")).string());
            std::printf("%-16s %7.3f s\n", name.c_str(), static_cast<double>(clip->length()));
        }
        std::printf("synthesized %zu clips in %.1f ms\n", sounds.size(), ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_game_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
