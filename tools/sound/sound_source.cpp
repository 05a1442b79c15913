/*
 * Turns the JSON text of a sound into a Sound, or into a message that names the file and the field
 * at fault. parseSound reads the top level through a Fields view and hands each layer to
 * readLayer, which gathers listed notes and melody notes into one list and then repeats it. Failed
 * checks throw SourceError up to parseSound, which alone adds the file name. The tempo has to be
 * read before the layers, because melodies are turned from beats into seconds while a layer is
 * read.
 */
#include "tools/sound/sound_source.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace sound {
namespace {

using nlohmann::json;

// Carries "field: what is wrong" up to parseSound. Its own type keeps unrelated runtime errors
// from being reported as a mistake in the source.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one JSON object; every key must be known, so a typo is an error rather than a silent default.
class Fields {
  public:
    // Checks the keys before a value is read: "volum" in the first layer fails as
    // "layers[0].volum: is not a known field". A new setting must therefore be added to the
    // caller's list as well as read.
    Fields(const json& object, std::string path, std::set<std::string> known)
        : m_object(object), m_path(std::move(path)) {
        if (!object.is_object()) fail(m_path, "should be an object");
        for (const auto& [key, value] : object.items())
            if (!known.count(key)) fail(field(key), "is not a known field");
    }

    [[noreturn]] static void fail(const std::string& path, const std::string& what) {
        throw SourceError(path + ": " + what);
    }
    // The top level has an empty path, so its fields are named bare ("gain"), nested ones in full
    // ("layers[0].gain").
    std::string field(const std::string& key) const { return m_path.empty() ? key : m_path + "." + key; }
    bool has(const char* key) const { return m_object.contains(key); }
    // Throws the library's own exception for a missing key, which parseSound's SourceError handler
    // does not catch, so callers test has() first.
    const json& at(const char* key) const { return m_object.at(key); }

    // Both bounds are allowed values. The fallback is not checked against them, which lets callers
    // use an out-of-range one such as 0 to mean "not given", as with tempo (20..400).
    double number(const char* key, double fallback, double min, double max) const {
        if (!has(key)) return fallback;
        const json& v = at(key);
        if (!v.is_number()) fail(field(key), "should be a number");
        double d = v.get<double>();
        if (d < min || d > max) {
            std::ostringstream what;
            what << d << " is outside " << min << ".." << max;
            fail(field(key), what.str());
        }
        return d;
    }
    // The 0 passed on is never used as a value, since the key is known to be there.
    double required(const char* key, double min, double max) const {
        if (!has(key)) fail(field(key), "is missing");
        return number(key, 0, min, max);
    }
    bool boolean(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        if (!at(key).is_boolean()) fail(field(key), "should be true or false");
        return at(key).get<bool>();
    }
    std::string text(const char* key) const {
        if (!has(key) || !at(key).is_string()) fail(field(key), "should be a string");
        return at(key).get<std::string>();
    }

  private:
    // A reference, not a copy: the parsed JSON has to outlive this view.
    const json& m_object;
    std::string m_path;
};

// The lower bound is above 0 because the synth divides by the pitch and takes a logarithm of the
// ratio. The upper one also limits the filter cut-offs.
constexpr double kMinPitch = 1, kMaxPitch = 20000;
// Seconds; the upper limit for a note's start and length, the envelope times, the repeat interval
// and an explicit sound length.
constexpr double kLongest = 120;

// "A4", "C#5", "Eb3" to Hz; 0 when it is not a note name.
double noteFrequency(const std::string& name) {
    // Semitones above the C of the same octave. Octave numbers change at C, so A and B, first in
    // the table, are the highest.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    // Exactly one digit must be left, so octaves run from 0 to 9 and "C", "C#" and "C10" are
    // refused. The cast is needed because isdigit is undefined for negative chars.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    // A4 gives (4 + 1) * 12 + 9 = 69, the reference at 440 Hz; C5 gives 72, three semitones up,
    // about 523.25 Hz. A flat C simply falls into the octave below: Cb4 is 59, the same as B3.
    int midi = (name[i] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Strings are read as note names and anything else must be a number in Hz, so "440" in quotes is
// an error. The key has to be present.
double pitchOf(const Fields& f, const char* key) {
    const json& v = f.at(key);
    if (v.is_string()) {
        double hz = noteFrequency(v.get<std::string>());
        if (hz == 0)
            Fields::fail(f.field(key), "'" + v.get<std::string>() + "' is not a note name like A4 or C#5");
        return hz;
    }
    return f.number(key, 0, kMinPitch, kMaxPitch);
}

Wave waveOf(const Fields& f) {
    const std::string name = f.text("wave");
    if (name == "sine") return Wave::Sine;
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "noise") return Wave::Noise;
    // fail() does not return, so no value is needed after it.
    Fields::fail(f.field("wave"), "unknown waveform '" + name + "' (sine, triangle, square or noise)");
}

Note readNote(const json& object, const std::string& path) {
    Fields f(object, path, {"at", "length", "pitch", "slideTo"});
    Note n;
    n.at = f.number("at", 0, 0, kLongest);
    n.length = f.required("length", 0, kLongest);
    n.pitch = f.has("pitch") ? pitchOf(f, "pitch") : 440;
    // Without slideTo the note ends on the pitch it began with, so it does not slide. This has to
    // follow the reading of pitch.
    n.slideTo = f.has("slideTo") ? pitchOf(f, "slideTo") : n.pitch;
    return n;
}

// "C5/2 E5 -/1 C4+G4/4": notes and chords with lengths in beats (1 when left out), "-" a rest.
void readMelody(const std::string& melody, const std::string& path, double startBeat, double secondsPerBeat,
                std::vector<Note>& out) {
    // With a tempo of 120 a beat is 0.5 s, so "C5/2 E5" from beat 0 puts C5 at 0 s for 1 s and E5
    // at 1 s for 0.5 s.
    std::istringstream tokens(melody);
    std::string token;
    double beat = startBeat;
    // Counts from 1 and includes rests, so a message points at the token as a reader would count
    // it.
    for (int index = 1; tokens >> token; ++index) {
        auto bad = [&](const std::string& what) {
            Fields::fail(path, "note " + std::to_string(index) + " '" + token + "' " + what);
        };
        std::string pitches = token;
        double beats = 1;
        if (size_t slash = token.find('/'); slash != std::string::npos) {
            pitches = token.substr(0, slash);
            try {
                size_t used = 0;
                beats = std::stod(token.substr(slash + 1), &used);
                // stod stops quietly at the first character it cannot use: for "C5/2x" it takes 1
                // of 2 characters. Throwing here sends that case through the same message as a
                // missing number.
                if (used != token.size() - slash - 1) throw std::invalid_argument("trailing text");
            } catch (const std::exception&) {
                bad("has no length in beats after '/'");
            }
            // Written as a negated range so that "nan", which stod accepts, is refused too.
            if (!(beats > 0 && beats <= 64)) bad("should last more than 0 and at most 64 beats");
        }
        if (pitches != "-") {
            std::istringstream chord(pitches);
            for (std::string name; std::getline(chord, name, '+');) {
                double hz = noteFrequency(name);
                if (hz == 0) bad("is not a note like C5, F#4/2 or a rest '-'");
                // The notes of a chord share one start, as beat moves on after the whole token.
                // Both pitches are the same, so melody notes do not slide.
                out.push_back({beat * secondsPerBeat, beats * secondsPerBeat, hz, hz});
            }
        }
        beat += beats;
    }
}

Layer readLayer(const json& object, const std::string& path, double secondsPerBeat) {
    Fields f(object, path,
             {"wave", "volume", "envelope", "lowpass", "highpass", "vibrato", "notes", "melody", "startBeat",
              "repeat"});
    Layer layer;
    layer.wave = waveOf(f);
    layer.volume = f.number("volume", 1, 0, 1);
    layer.lowpass = f.number("lowpass", 0, 0, kMaxPitch);
    layer.highpass = f.number("highpass", 0, 0, kMaxPitch);
    if (f.has("envelope")) {
        Fields e(f.at("envelope"), f.field("envelope"), {"attack", "decay", "sustain", "release"});
        // The fallbacks repeat the defaults of Envelope, so leaving out one field or the whole
        // envelope gives the same shape. Change them together.
        layer.envelope = {e.number("attack", 0.005, 0, kLongest), e.number("decay", 0.05, 0, kLongest),
                          e.number("sustain", 0.7, 0, 1), e.number("release", 0.05, 0, kLongest)};
    }
    if (f.has("vibrato")) {
        Fields v(f.at("vibrato"), f.field("vibrato"), {"rate", "depth"});
        layer.vibratoRate = v.required("rate", 0, 100);
        layer.vibratoDepth = v.required("depth", 0, 12);
    }
    if (f.has("notes")) {
        const json& notes = f.at("notes");
        if (!notes.is_array()) Fields::fail(f.field("notes"), "should be a list of notes");
        for (size_t i = 0; i < notes.size(); ++i)
            layer.notes.push_back(readNote(notes[i], f.field("notes") + "[" + std::to_string(i) + "]"));
    }
    if (f.has("melody")) {
        // 0 stands for no tempo; going on would put the whole melody at time 0 with no length.
        if (secondsPerBeat == 0) Fields::fail(f.field("melody"), "needs a tempo at the top of the file");
        readMelody(f.text("melody"), f.field("melody"), f.number("startBeat", 0, 0, 1000), secondsPerBeat,
                   layer.notes);
    }
    if (layer.notes.empty()) Fields::fail(path, "has no notes and no melody");
    if (f.has("repeat")) {
        Fields r(f.at("repeat"), f.field("repeat"), {"count", "every", "pitchStep"});
        // Counts the first playing too: 3 adds two copies. A fraction is cut off, so 2.9 means 2.
        const int count = static_cast<int>(r.required("count", 1, 64));
        const double every = r.required("every", 0, kLongest);
        // Semitones become a frequency ratio. With pitchStep 12 the ratio is 2, so a 440 Hz note
        // is followed by 880 and then 1760 Hz.
        const double step = std::pow(2.0, r.number("pitchStep", 0, -24, 24) / 12.0);
        // A copy, because the loop appends to layer.notes: walking that list while it grows would
        // break the iteration and repeat the repeats.
        const std::vector<Note> once = layer.notes;
        for (int k = 1; k < count; ++k) {
            const double scale = std::pow(step, k);
            for (Note n : once) {
                n.at += k * every;
                n.pitch *= scale;
                n.slideTo *= scale;
                layer.notes.push_back(n);
            }
        }
    }
    return layer;
}

// Looks at the whole list, since notes need not be in time order and a long early one can outlast
// a later one.
double lastSoundEnd(const Sound& s) {
    double end = 0;
    for (const Layer& l : s.layers)
        for (const Note& n : l.notes) end = std::max(end, n.at + n.length + l.envelope.release);
    return end;
}

}  // namespace

bool parseSound(const std::string& text, const std::string& fileName, Sound& out, std::string& error) {
    json root;
    try {
        root = json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        // The library's message carries "line L, column C".
        error = fileName + ": " + e.what();
        return false;
    } catch (const json::out_of_range& e) {  // a number past any range
        error = fileName + ": " + e.what();
        return false;
    }
    try {
        Fields f(root, "",
                 {"sampleRate", "length", "loop", "gain", "tempo", "beatsPerBar", "bars", "layers"});
        Sound s;
        s.sampleRate = static_cast<int>(f.number("sampleRate", 44100, 8000, 96000));
        s.loop = f.boolean("loop", false);
        s.gain = f.number("gain", 1, 0, 1);
        const double tempo = f.number("tempo", 0, 20, 400);
        // 120 beats a minute give 0.5 s; 0 passes "no tempo" on to readLayer.
        const double secondsPerBeat = tempo > 0 ? 60.0 / tempo : 0;
        if (!f.has("layers") || !f.at("layers").is_array() || f.at("layers").empty())
            Fields::fail("layers", "should be a list of at least one layer");
        const json& layers = f.at("layers");
        for (size_t i = 0; i < layers.size(); ++i)
            s.layers.push_back(readLayer(layers[i], "layers[" + std::to_string(i) + "]", secondsPerBeat));
        if (f.has("bars")) {
            if (tempo == 0) Fields::fail("bars", "needs a tempo");
            // Four bars of 4 beats at tempo 120 last 4 * 4 * 0.5 = 8 s. When bars is given, a
            // length field is accepted but not used.
            s.length = f.number("bars", 0, 1, 64) * f.number("beatsPerBar", 4, 1, 16) * secondsPerBeat;
        } else {
            s.length = f.number("length", 0, 0.001, kLongest);
        }
        // 0 means neither was given, as an explicit length is at least 0.001. A loop cannot fall
        // back on the last release, because its length decides where the tails wrap.
        if (s.length == 0) {
            if (s.loop) Fields::fail("length", "a loop needs a length or bars");
            s.length = lastSoundEnd(s);
        }
        // Assigned after the last check, so a failed parse leaves the caller's Sound as it was.
        out = std::move(s);
        return true;
    } catch (const SourceError& e) {
        error = fileName + ": " + e.what();
        return false;
    }
}

bool loadSound(const std::string& path, Sound& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseSound(text.str(), path, out, error);
}

}  // namespace sound
