#include "OggFile.h"

#include "SoundCatalog.h"

#include <algorithm>
#include <fstream>

#include <vorbis/vorbisenc.h>

namespace soundgen {

namespace {

// Any fixed value: a random serial would make every build's files differ.
constexpr int kStreamSerial = 0x456d6265;
// Frames handed to the encoder at a time.
constexpr std::size_t kBlock = 4096;

/// Owns libvorbis's encoder state for one file.
class VorbisEncoder {
public:
    VorbisEncoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comments_);
    }
    ~VorbisEncoder() {
        if (streamOpen_) ogg_stream_clear(&stream_);
        if (blockOpen_) vorbis_block_clear(&block_);
        if (dspOpen_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comments_);
        vorbis_info_clear(&info_);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool Start(float quality, std::string& out) {
        if (vorbis_encode_init_vbr(&info_, 2, kSampleRate, quality) != 0) return false;
        if (vorbis_analysis_init(&dsp_, &info_) != 0) return false;
        dspOpen_ = true;
        if (vorbis_block_init(&dsp_, &block_) != 0) return false;
        blockOpen_ = true;
        if (ogg_stream_init(&stream_, kStreamSerial) != 0) return false;
        streamOpen_ = true;
        ogg_packet id, comment, code;
        vorbis_analysis_headerout(&dsp_, &comments_, &id, &comment, &code);
        ogg_stream_packetin(&stream_, &id);
        ogg_stream_packetin(&stream_, &comment);
        ogg_stream_packetin(&stream_, &code);
        // The headers end on a page of their own, as the format asks.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) Append(page, out);
        return true;
    }

    void Tag(const std::string& key, const std::string& value) {
        vorbis_comment_add_tag(&comments_, key.c_str(), value.c_str());
    }

    /// Feeds `frames` frames (0 = end of stream) and appends every finished page.
    void Write(const float* left, const float* right, std::size_t frames, std::string& out) {
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
            std::copy(left, left + frames, buffer[0]);
            std::copy(right, right + frames, buffer[1]);
        }
        vorbis_analysis_wrote(&dsp_, static_cast<int>(frames));
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) Append(page, out);
            }
        }
        if (frames == 0) {
            ogg_page page;
            while (ogg_stream_flush(&stream_, &page) != 0) Append(page, out);
        }
    }

private:
    static void Append(const ogg_page& page, std::string& out) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }

    vorbis_info info_;
    vorbis_comment comments_;
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool dspOpen_ = false;
    bool blockOpen_ = false;
    bool streamOpen_ = false;
};

}  // namespace

bool SaveOgg(const std::filesystem::path& path, const std::vector<float>& left, const std::vector<float>& right,
             std::size_t loopStart, float quality, std::string& error) {
    if (right.size() != left.size()) {
        error = path.string() + ": channels differ in length";
        return false;
    }
    if (left.empty()) {
        error = path.string() + ": no samples to encode";
        return false;
    }
    VorbisEncoder encoder;
    if (loopStart < left.size()) {
        encoder.Tag("LOOPSTART", std::to_string(loopStart));
        encoder.Tag("LOOPLENGTH", std::to_string(left.size() - loopStart));
    }
    std::string out;
    if (!encoder.Start(quality, out)) {
        error = path.string() + ": the Vorbis encoder refused 44100 Hz stereo at quality " + std::to_string(quality);
        return false;
    }
    // The encoder's input is kept inside [-1, 1] as the decoder's output will be.
    std::vector<float> l(kBlock), r(kBlock);
    for (std::size_t at = 0; at < left.size(); at += kBlock) {
        const std::size_t n = std::min(kBlock, left.size() - at);
        for (std::size_t i = 0; i < n; ++i) {
            l[i] = std::clamp(left[at + i], -1.0f, 1.0f);
            r[i] = std::clamp(right[at + i], -1.0f, 1.0f);
        }
        encoder.Write(l.data(), r.data(), n, out);
    }
    if (loopStart < left.size()) {
        // A lossy encoder's last block fades against silence, which would leave a step
        // where the loop joins its start. Past the loop's end the file goes on with
        // the loop's start, so the end is coded as it will be heard; LOOPLENGTH
        // keeps players from reaching that run-out.
        for (std::size_t i = 0; i < kRunOutFrames; ++i) {
            const std::size_t from = loopStart + i % (left.size() - loopStart);
            l[i] = std::clamp(left[from], -1.0f, 1.0f);
            r[i] = std::clamp(right[from], -1.0f, 1.0f);
        }
        encoder.Write(l.data(), r.data(), kRunOutFrames, out);
    }
    encoder.Write(nullptr, nullptr, 0, out);

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = path.parent_path().string() + ": cannot create folder: " + ec.message();
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        error = path.string() + ": cannot write file";
        return false;
    }
    return true;
}

}  // namespace soundgen
