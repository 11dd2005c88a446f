// sfx: synthesises the game's sound clips as 16-bit 44.1 kHz mono WAV files.
//
//   sfx [OUTPUT_DIR]        (default assets/Sounds)
//
// Every clip is made from sines, plucked tones and filtered noise with a fixed
// seed, so the output is the same on every run. Loudness is matched: each clip's
// loudest 50 ms window is brought to -18 dBFS RMS, then lowered if needed so that
// no sample peaks above -1 dBFS. "shuffle" is a loop: its grains wrap around the
// end of the buffer, so it repeats without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTargetRmsDb = -18.0;
constexpr double kPeakCeilingDb = -1.0;

using Buffer = std::vector<double>;

// Portable noise: the engine of std::mt19937 is fully specified, the distributions are not.
class Noise {
 public:
  explicit Noise(uint32_t seed) : engine_(seed) {}
  double operator()() { return (engine_() >> 8) * (2.0 / 16777216.0) - 1.0; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * ((engine_() >> 8) / 16777216.0); }

 private:
  std::mt19937 engine_;
};

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Attack-decay envelope: linear rise over `attack`, exponential fall with time constant `decay`.
double Env(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A bell-like tone: a sine with a few inharmonic partials that die faster.
void AddBell(Buffer& b, double start, double freq, double amp, double decay, double attack = 0.002) {
  const double partials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.55}, {3.01, 0.12, 0.35}, {4.2, 0.05, 0.2}};
  int s0 = Samples(start);
  int n = Samples(attack + decay * 7);
  for (int i = 0; i < n && s0 + i < static_cast<int>(b.size()); ++i) {
    double t = i / static_cast<double>(kRate);
    double v = 0;
    for (const auto& p : partials) v += p[1] * std::sin(2 * kPi * freq * p[0] * t) * Env(t, attack, decay * p[2]);
    if (s0 + i >= 0) b[s0 + i] += amp * v;
  }
}

// A soft brass-like note: harmonics under a slow attack, a little vibrato, a release.
void AddHorn(Buffer& b, double start, double freq, double amp, double length) {
  int s0 = Samples(start);
  int n = Samples(length + 0.4);
  double phase = 0;
  for (int i = 0; i < n && s0 + i < static_cast<int>(b.size()); ++i) {
    double t = i / static_cast<double>(kRate);
    double f = freq * (1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3));
    phase += 2 * kPi * f / kRate;
    double env = std::min(1.0, t / 0.03) * (t < length ? 1.0 - 0.25 * t / length : 0.75 * std::exp(-(t - length) / 0.12));
    double v = std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.22 * std::sin(3 * phase) + 0.1 * std::sin(4 * phase);
    if (s0 + i >= 0) b[s0 + i] += amp * env * v;
  }
}

// One-pole low-pass and high-pass, in place.
void LowPass(Buffer& b, double cutoff) {
  double a = 1 - std::exp(-2 * kPi * cutoff / kRate), y = 0;
  for (double& x : b) x = y += a * (x - y);
}

void HighPass(Buffer& b, double cutoff) {
  double a = std::exp(-2 * kPi * cutoff / kRate), prevX = 0, y = 0;
  for (double& x : b) {
    y = a * (y + x - prevX);
    prevX = x;
    x = y;
  }
}

// A burst of band-limited noise with an attack-decay envelope.
Buffer NoiseBurst(Noise& noise, double length, double lo, double hi, double attack, double decay) {
  Buffer g(Samples(length));
  for (double& x : g) x = noise();
  LowPass(g, hi);
  LowPass(g, hi);
  HighPass(g, lo);
  for (size_t i = 0; i < g.size(); ++i) g[i] *= Env(i / static_cast<double>(kRate), attack, decay);
  return g;
}

void Mix(Buffer& into, const Buffer& grain, int at, double amp, bool wrap = false) {
  int n = static_cast<int>(into.size());
  for (size_t i = 0; i < grain.size(); ++i) {
    int k = at + static_cast<int>(i);
    if (wrap) k = ((k % n) + n) % n;
    if (k >= 0 && k < n) into[k] += amp * grain[i];
  }
}

// Short fades at both ends so a one-shot never starts or stops on a step.
void Fade(Buffer& b, double in, double out) {
  int fi = std::min<int>(Samples(in), static_cast<int>(b.size()));
  int fo = std::min<int>(Samples(out), static_cast<int>(b.size()));
  for (int i = 0; i < fi; ++i) b[i] *= i / static_cast<double>(fi);
  for (int i = 0; i < fo; ++i) b[b.size() - 1 - i] *= i / static_cast<double>(fo);
}

double Db(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

struct Level {
  double windowRmsDb, peakDb;
};

Level Measure(const Buffer& b, bool loop) {
  int w = std::min<int>(Samples(0.05), static_cast<int>(b.size()));
  double best = 0, sum = 0, peak = 0;
  int n = static_cast<int>(b.size());
  int end = loop ? n + w : n;
  for (int i = 0; i < end; ++i) {
    double x = b[i % n];
    sum += x * x;
    if (i >= w) {
      double y = b[(i - w) % n];
      sum -= y * y;
    }
    if (i >= w - 1) best = std::max(best, sum / w);
    if (i < n) peak = std::max(peak, std::abs(x));
  }
  return {Db(std::sqrt(std::max(best, 0.0))), Db(peak)};
}

void Normalise(Buffer& b, bool loop) {
  Level l = Measure(b, loop);
  double gainDb = kTargetRmsDb - l.windowRmsDb;
  gainDb = std::min(gainDb, kPeakCeilingDb - l.peakDb);
  double g = std::pow(10.0, gainDb / 20);
  for (double& x : b) x *= g;
}

bool WriteWav(const std::filesystem::path& file, const Buffer& b) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (double x : b) {
    long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return static_cast<bool>(out);
}

// --- the clips ---------------------------------------------------------------------

// A soft wooden tick.
Buffer ButtonClick() {
  Buffer b(Samples(0.06));
  Noise noise(11);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / static_cast<double>(kRate);
    b[i] = 0.8 * std::sin(2 * kPi * 1050 * t) * Env(t, 0.0008, 0.010) +
           0.35 * std::sin(2 * kPi * 2450 * t) * Env(t, 0.0005, 0.005);
  }
  Mix(b, NoiseBurst(noise, 0.02, 1500, 6000, 0.0005, 0.003), 0, 0.5);
  Fade(b, 0.0005, 0.01);
  return b;
}

// A card laid on the felt: a muffled slap with a little body.
Buffer PutCard() {
  Buffer b(Samples(0.09));
  Noise noise(23);
  Mix(b, NoiseBurst(noise, 0.09, 250, 2600, 0.0015, 0.018), 0, 1.0);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / static_cast<double>(kRate);
    b[i] += 0.5 * std::sin(2 * kPi * 170 * t * (1 - 0.8 * t)) * Env(t, 0.002, 0.02);
  }
  Fade(b, 0.0005, 0.02);
  return b;
}

// One card dealt: a quick, bright flick.
Buffer DealOne() {
  Buffer b(Samples(0.05));
  Noise noise(37);
  Mix(b, NoiseBurst(noise, 0.05, 1800, 7000, 0.001, 0.008), 0, 1.0);
  Mix(b, NoiseBurst(noise, 0.05, 300, 1800, 0.002, 0.01), Samples(0.004), 0.35);
  Fade(b, 0.0005, 0.012);
  return b;
}

// A card reaching a foundation: a swish and a two-note chime.
Buffer CollectCard() {
  Buffer b(Samples(0.25));
  Noise noise(41);
  Mix(b, NoiseBurst(noise, 0.06, 2000, 8000, 0.01, 0.012), 0, 0.25);
  AddBell(b, 0.005, 1318.5, 0.5, 0.07);   // E6
  AddBell(b, 0.045, 1975.5, 0.38, 0.06);  // B6
  Fade(b, 0.001, 0.04);
  return b;
}

// A hint: two gentle rising notes.
Buffer HintGame() {
  Buffer b(Samples(0.3));
  AddBell(b, 0.0, 784.0, 0.6, 0.06, 0.004);    // G5
  AddBell(b, 0.12, 1046.5, 0.6, 0.07, 0.004);  // C6
  Fade(b, 0.001, 0.05);
  return b;
}

// The win: a rising arpeggio into a held major chord with a sparkle on top.
Buffer WinGame() {
  Buffer b(Samples(1.5));
  const double arp[] = {523.25, 659.25, 783.99, 1046.5};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) AddHorn(b, 0.11 * i, arp[i], 0.22, 0.09);
  const double chord[] = {523.25, 659.25, 783.99, 1046.5};
  for (double f : chord) AddHorn(b, 0.46, f, 0.16, 0.6);
  AddHorn(b, 0.46, 261.63, 0.12, 0.6);  // C4 underneath
  const double sparkle[] = {2093.0, 2637.0, 3136.0, 2637.0, 3136.0, 4186.0};
  for (int i = 0; i < 6; ++i) AddBell(b, 0.5 + 0.07 * i, sparkle[i], 0.08, 0.08);
  Fade(b, 0.002, 0.25);
  return b;
}

// No move left: three falling notes, soft and short of gloomy.
Buffer LostGame() {
  Buffer b(Samples(1.2));
  const double notes[] = {392.0, 311.13, 261.63};  // G4 Eb4 C4
  for (int i = 0; i < 3; ++i) {
    AddHorn(b, 0.28 * i, notes[i], 0.2, i == 2 ? 0.45 : 0.2);
    AddBell(b, 0.28 * i, notes[i] * 2, 0.08, 0.12);
  }
  LowPass(b, 3500);
  Fade(b, 0.002, 0.3);
  return b;
}

// A riffle, one second long and seamless when looped: flicks at a varying rate over a
// soft bed of paper noise whose level breathes once per loop.
Buffer Shuffle() {
  const int n = Samples(1.0);
  Buffer b(n, 0.0);
  Noise noise(53);
  // bed: noise filtered around the loop twice, so the filter state meets itself at the seam
  Buffer bed(n);
  for (double& x : bed) x = noise();
  double a = 1 - std::exp(-2 * kPi * 3000.0 / kRate), y = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      y += a * (bed[i] - y);
      if (pass == 1) bed[i] = y;
    }
  for (int i = 0; i < n; ++i) b[i] += 0.12 * bed[i] * (0.75 + 0.25 * std::cos(2 * kPi * i / n));
  // flicks
  double t = 0;
  while (t < 1.0) {
    double rate = 38 + 14 * std::sin(2 * kPi * t);  // flicks per second
    Buffer g = NoiseBurst(noise, 0.03, 1200, 6500, 0.0008, noise.Uniform(0.004, 0.008));
    Mix(b, g, Samples(t), noise.Uniform(0.45, 1.0), true);
    t += 1.0 / rate * noise.Uniform(0.8, 1.2);
  }
  // remove any offset the filters left, keeping the loop continuous
  double mean = 0;
  for (double x : b) mean += x;
  mean /= n;
  for (double& x : b) x -= mean;
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: sfx [OUTPUT_DIR]\n");
    return 2;
  }
  std::filesystem::path dir = argc == 2 ? argv[1] : "assets/Sounds";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct Clip {
    const char* name;
    Buffer (*make)();
    bool loop;
  };
  const Clip clips[] = {
      {"buttonclick", ButtonClick, false}, {"putcard", PutCard, false},   {"dealone", DealOne, false},
      {"collectcard", CollectCard, false}, {"hintgame", HintGame, false}, {"wingame", WinGame, false},
      {"lostgame", LostGame, false},       {"shuffle", Shuffle, true},
  };
  int status = 0;
  for (const auto& c : clips) {
    Buffer b = c.make();
    Normalise(b, c.loop);
    Level l = Measure(b, c.loop);
    auto file = dir / (std::string(c.name) + ".wav");
    if (!WriteWav(file, b)) {
      std::fprintf(stderr, "sfx: cannot write %s\n", file.string().c_str());
      status = 1;
      continue;
    }
    std::printf("%-12s %5.0f ms  loudest 50 ms %6.1f dBFS  peak %5.1f dBFS%s\n", c.name, b.size() * 1000.0 / kRate,
                l.windowRmsDb, l.peakDb, c.loop ? "  (loop)" : "");
  }
  return status;
}
