/*
 * Writes a clip as a 16-bit PCM WAV file: a 44-byte header, then the samples. Numbers go out low
 * byte first through Put16 and Put32, whatever the byte order of the host.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <fstream>

#include "engine/core/Exceptions.h"

namespace engine {

namespace {
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

void WavFile::Write(const AudioClip& clip, const std::string& path) {
    // An existing file at the path is emptied here, before the samples are converted.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw IOException("Cannot write \"" + path + "\".", "path");
    std::vector<int16_t> pcm = clip.ToInt16();
    auto channels = static_cast<uint16_t>(clip.channels());
    auto rate = static_cast<uint32_t>(clip.frequency());
    auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for the data
    // chunk's header make 36.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: 44100 Hz stereo gives 176400.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));  // little-endian by construction
    if (!out) throw IOException("Cannot write \"" + path + "\".", "path");
}

}  // namespace engine
