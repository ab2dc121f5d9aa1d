// Writes the start sound VARNEL.WAV at build time: a short two-note chime
// of our own, synthesised here (22050 Hz, 16-bit mono PCM), always the same
// bytes.
//   varnel-make-sound OUTPUT
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

void PutU16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& out, uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// One bell-like note added into the samples: a sine with a softer octave,
// a quick rise and an exponential fade.
void AddNote(std::vector<double>& samples, double start, double length, double frequency,
             double volume) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  if (samples.size() < first + count) samples.resize(first + count, 0.0);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double rise = std::min(1.0, t / 0.008);
    const double fade = std::exp(-t * 6.0) * (1.0 - static_cast<double>(i) / count);
    const double wave = std::sin(2 * kPi * frequency * t) + 0.3 * std::sin(4 * kPi * frequency * t);
    samples[first + i] += volume * rise * fade * wave;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Aufruf: varnel-make-sound AUSGABEDATEI\n";
    return 1;
  }
  std::vector<double> samples;
  AddNote(samples, 0.00, 0.45, 659.26, 0.30);  // E5
  AddNote(samples, 0.14, 0.60, 987.77, 0.28);  // B5
  std::string data;
  for (double s : samples) {
    const double clipped = std::max(-1.0, std::min(1.0, s));
    PutU16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32000))));
  }
  std::string wav = "RIFF";
  PutU32(wav, static_cast<uint32_t>(36 + data.size()));
  wav += "WAVEfmt ";
  PutU32(wav, 16);         // format chunk size
  PutU16(wav, 1);          // PCM
  PutU16(wav, 1);          // mono
  PutU32(wav, kRate);      // samples per second
  PutU32(wav, kRate * 2);  // bytes per second
  PutU16(wav, 2);          // bytes per sample frame
  PutU16(wav, 16);         // bits per sample
  wav += "data";
  PutU32(wav, static_cast<uint32_t>(data.size()));
  wav += data;
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
  out.close();
  if (!out) {
    std::cerr << "varnel-make-sound: " << argv[1] << " kann nicht geschrieben werden\n";
    return 1;
  }
  return 0;
}
