#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace tarnwell::platform {

// Writes the mix to a 16-bit stereo WAV file at the mix rate; the file is
// complete once the recorder is destroyed.
class TWaveRecorder {
public:
    // Throws EAudioError naming the path when the file cannot be created.
    explicit TWaveRecorder(const std::string& path);
    ~TWaveRecorder();
    TWaveRecorder(const TWaveRecorder&) = delete;
    TWaveRecorder& operator=(const TWaveRecorder&) = delete;

    void Write(const float* stereo, size_t frames);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace tarnwell::platform
