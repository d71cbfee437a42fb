#pragma once
// Sound files made at test time: a sine tone written as WAV by hand, or encoded with FFmpeg into
// a container in memory (mp3, m4a, ogg), so no binary fixtures need keeping.
#include <cstdint>
#include <string>
#include <vector>

namespace desktop::testing {

struct Tone {
    int rate = 44100;
    int channels = 1;
    double seconds = 0.5;
    double frequency = 440;
    double amplitude = 0.5;
};

// 16-bit PCM WAV.
std::vector<uint8_t> makeWav(const Tone& tone);
// The tone through `codec` into `muxer` ("mp3"/"libmp3lame", "ipod"/"aac", "ogg"/"libvorbis");
// empty when this FFmpeg lacks the encoder or the muxer.
std::vector<uint8_t> encodeTone(const std::string& muxer, const std::string& codec,
                                const Tone& tone);

}  // namespace desktop::testing
