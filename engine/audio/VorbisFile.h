#pragma once

#include <filesystem>

#include <vorbis/vorbisfile.h>

namespace engine {

/// Owns an Ogg Vorbis file opened with libvorbisfile (closed with the object).
class VorbisFile {
public:
    VorbisFile() = default;
    ~VorbisFile() {
        if (open_) ov_clear(&file_);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    /// 0 when the file is open, else libvorbisfile's error code.
    int Open(const std::filesystem::path& path) {
        const int rc = ov_fopen(path.string().c_str(), &file_);
        open_ = rc == 0;
        return rc;
    }
    OggVorbis_File* Get() { return &file_; }

private:
    OggVorbis_File file_{};
    bool open_ = false;
};

}  // namespace engine
