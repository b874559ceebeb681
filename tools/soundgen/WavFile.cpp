/*
 * Builds a complete WAV image in memory, a 44-byte header followed by interleaved samples, and
 * then writes it to disk in one go. The channel check comes before any disk access, so mismatched
 * input leaves an existing file untouched.
 */
#include "WavFile.h"

#include "SoundCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

// Shifting bytes out low end first gives the little-endian order WAV needs on any host.
void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Clamping comes before scaling so the result fits 16 bits: 1 becomes 32767, -1 becomes -32767 and
// 2 also becomes 32767.
std::int16_t ToPcm(float s) {
    const float c = std::clamp(s, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

}  // namespace

bool SaveWav(const std::filesystem::path& path, const std::vector<float>& left, const std::vector<float>& right,
             std::string& error) {
    const bool stereo = !right.empty();
    if (stereo && right.size() != left.size()) {
        error = path.string() + ": channels differ in length";
        return false;
    }
    const std::uint16_t channels = stereo ? 2 : 1;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(left.size() * channels * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes of tag and length, hence 36 rather than 44.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, kSampleRate);
    // Bytes per second, then bytes per frame: stereo at 44100 Hz gives 176400 and 4.
    Put32(out, kSampleRate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    const std::size_t header = out.size();
    out.resize(header + dataBytes);
    std::size_t at = header;
    auto put = [&](float s) {
        const auto v = static_cast<std::uint16_t>(ToPcm(s));
        out[at++] = static_cast<char>(v & 0xff);
        out[at++] = static_cast<char>(v >> 8);
    };
    for (std::size_t i = 0; i < left.size(); ++i) {
        put(left[i]);
        if (stereo) put(right[i]);
    }
    // The error_code overload reports failure through `ec` instead of throwing, and a folder that
    // already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = path.parent_path().string() + ": cannot create folder: " + ec.message();
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    // Tested after close, so a failed open, a short write and a failed final flush are all caught
    // here.
    if (!file) {
        error = path.string() + ": cannot write file";
        return false;
    }
    return true;
}

}  // namespace soundgen
