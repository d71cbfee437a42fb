/*
 * Reads a particle emitter from a property-list XML text, and unpacks the texture image such a
 * text can carry. Parsing first gathers the dictionary into a map and then copies the known keys
 * into a ParticleConfig, so key order does not matter and absent numbers keep the config's
 * defaults. The embedded texture stays as text in the config until decodeEmbeddedTexture takes it
 * through base64, inflation and image decoding. Both entry points return nullopt on failure, with
 * a reason if the caller passed an error string. One preset is built in code instead.
 */
#include "engine/scene/ParticleFile.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <vector>

namespace engine {
namespace {

using Field = float* (*)(ParticleConfig&);

// The number keys of the file, by name.
const std::pair<const char*, Field> kNumbers[] = {
    {"duration", [](ParticleConfig& c) { return &c.duration; }},
    {"particleLifespan", [](ParticleConfig& c) { return &c.life; }},
    {"particleLifespanVariance", [](ParticleConfig& c) { return &c.lifeVariance; }},
    {"angle", [](ParticleConfig& c) { return &c.angle; }},
    {"angleVariance", [](ParticleConfig& c) { return &c.angleVariance; }},
    {"startParticleSize", [](ParticleConfig& c) { return &c.startSize; }},
    {"startParticleSizeVariance", [](ParticleConfig& c) { return &c.startSizeVariance; }},
    {"finishParticleSize", [](ParticleConfig& c) { return &c.endSize; }},
    {"finishParticleSizeVariance", [](ParticleConfig& c) { return &c.endSizeVariance; }},
    {"rotationStart", [](ParticleConfig& c) { return &c.startSpin; }},
    {"rotationStartVariance", [](ParticleConfig& c) { return &c.startSpinVariance; }},
    {"rotationEnd", [](ParticleConfig& c) { return &c.endSpin; }},
    {"rotationEndVariance", [](ParticleConfig& c) { return &c.endSpinVariance; }},
    {"sourcePositionx", [](ParticleConfig& c) { return &c.sourcePosition.x; }},
    {"sourcePositiony", [](ParticleConfig& c) { return &c.sourcePosition.y; }},
    {"sourcePositionVariancex", [](ParticleConfig& c) { return &c.sourcePositionVariance.x; }},
    {"sourcePositionVariancey", [](ParticleConfig& c) { return &c.sourcePositionVariance.y; }},
    {"gravityx", [](ParticleConfig& c) { return &c.gravity.x; }},
    {"gravityy", [](ParticleConfig& c) { return &c.gravity.y; }},
    {"speed", [](ParticleConfig& c) { return &c.speed; }},
    {"speedVariance", [](ParticleConfig& c) { return &c.speedVariance; }},
    {"radialAcceleration", [](ParticleConfig& c) { return &c.radialAcceleration; }},
    {"radialAccelVariance", [](ParticleConfig& c) { return &c.radialAccelerationVariance; }},
    {"tangentialAcceleration", [](ParticleConfig& c) { return &c.tangentialAcceleration; }},
    {"tangentialAccelVariance",
     [](ParticleConfig& c) { return &c.tangentialAccelerationVariance; }},
    {"maxRadius", [](ParticleConfig& c) { return &c.maxRadius; }},
    {"maxRadiusVariance", [](ParticleConfig& c) { return &c.maxRadiusVariance; }},
    {"minRadius", [](ParticleConfig& c) { return &c.minRadius; }},
    {"minRadiusVariance", [](ParticleConfig& c) { return &c.minRadiusVariance; }},
    {"rotatePerSecond", [](ParticleConfig& c) { return &c.rotatePerSecond; }},
    {"rotatePerSecondVariance", [](ParticleConfig& c) { return &c.rotatePerSecondVariance; }},
    {"startColorRed", [](ParticleConfig& c) { return &c.startColor.r; }},
    {"startColorGreen", [](ParticleConfig& c) { return &c.startColor.g; }},
    {"startColorBlue", [](ParticleConfig& c) { return &c.startColor.b; }},
    {"startColorAlpha", [](ParticleConfig& c) { return &c.startColor.a; }},
    {"startColorVarianceRed", [](ParticleConfig& c) { return &c.startColorVariance.r; }},
    {"startColorVarianceGreen", [](ParticleConfig& c) { return &c.startColorVariance.g; }},
    {"startColorVarianceBlue", [](ParticleConfig& c) { return &c.startColorVariance.b; }},
    {"startColorVarianceAlpha", [](ParticleConfig& c) { return &c.startColorVariance.a; }},
    {"finishColorRed", [](ParticleConfig& c) { return &c.endColor.r; }},
    {"finishColorGreen", [](ParticleConfig& c) { return &c.endColor.g; }},
    {"finishColorBlue", [](ParticleConfig& c) { return &c.endColor.b; }},
    {"finishColorAlpha", [](ParticleConfig& c) { return &c.endColor.a; }},
    {"finishColorVarianceRed", [](ParticleConfig& c) { return &c.endColorVariance.r; }},
    {"finishColorVarianceGreen", [](ParticleConfig& c) { return &c.endColorVariance.g; }},
    {"finishColorVarianceBlue", [](ParticleConfig& c) { return &c.endColorVariance.b; }},
    {"finishColorVarianceAlpha", [](ParticleConfig& c) { return &c.endColorVariance.a; }},
};

// The factors a file may name. A file's number is matched against the enum's own values, so those
// must stay equal to the numbers used in the files.
constexpr BlendFactor kBlendFactors[] = {
    BlendFactor::Zero,     BlendFactor::One,
    BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
    BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
    BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha,
    BlendFactor::DstColor, BlendFactor::OneMinusDstColor,
};

// One dictionary entry kept as text; it is turned into a number only when a numeric key asks for
// it.
struct Value {
    std::string text;
    bool isString = false;
    // Numbers given as text are accepted; anything not finite counts as missing.
    std::optional<double> number() const {
        double v = 0;
        const char* end = text.data() + text.size();
        const char* begin = text.data();
        while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
        // from_chars ignores the locale, so the decimal point is always a dot. It does not skip
        // leading blanks, hence the loop above, and it stops at the first character that does not
        // fit: "12 px" gives 12.
        const auto result = std::from_chars(begin, end, v);
        // from_chars also accepts "inf" and "nan", so success alone does not mean a usable number.
        if (result.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
        return v;
    }
};

// Gives nullopt for a missing, unreadable or unlisted number, which lets the caller keep its
// default. The comparison is exact: 1.5 matches nothing, as the enum values are whole.
std::optional<BlendFactor> blendFactor(const Value* value) {
    if (!value) return std::nullopt;
    const auto n = value->number();
    if (!n) return std::nullopt;
    for (BlendFactor f : kBlendFactors)
        if (double(uint32_t(f)) == *n) return f;
    return std::nullopt;
}

}  // namespace

// The error string is optional and is left alone when parsing succeeds.
std::optional<ParticleConfig> parseParticleFile(std::string_view xml, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<ParticleConfig> {
        if (error) *error = why;
        return std::nullopt;
    };
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) return fail(std::string("not XML: ") + parsed.description());
    // In pugixml a missing child is a null node whose own children are null too, so the chain
    // needs one check at the end.
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return fail("no property-list dictionary");

    std::map<std::string, Value> values;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // Keys and values are siblings in a plist, each value right after its key. pugixml's
        // default parsing drops comments and blank text between elements, so the next sibling is
        // the value element.
        const pugi::xml_node value = key.next_sibling();
        if (!value) break;
        const std::string kind = value.name();
        Value v;
        if (kind == "true" || kind == "false") {
            // Booleans are empty elements that carry their value in the tag name; as "1" or "0"
            // they can be read through number() like the rest.
            v.text = kind == "true" ? "1" : "0";
        } else {
            v.text = value.text().get();
            v.isString = kind == "string";
        }
        // A repeated key overwrites the earlier one, so the last value counts.
        values[key.text().get()] = v;
    }
    const auto find = [&](const char* name) -> const Value* {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : &found->second;
    };
    const auto number = [&](const char* name) -> std::optional<double> {
        const Value* v = find(name);
        return v ? v->number() : std::nullopt;
    };

    ParticleConfig config;
    // A missing or unreadable number leaves the field at its default.
    for (const auto& [name, field] : kNumbers)
        if (const auto v = number(name)) *field(config) = float(*v);
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    // A missing count or -5 gives 0, 20.7 is cut to 20, and 1e12 gives kMaxParticlesPerSystem.
    config.maxParticles =
        int(std::clamp(number("maxParticles").value_or(0), 0.0, double(kMaxParticlesPerSystem)));
    // A negative lifespan becomes 0. This has to follow the loop that fills the number fields.
    config.life = std::max(config.life, 0.f);
    // Only exactly 1 selects the radius mode; a missing or unknown type falls back to gravity.
    config.mode =
        number("emitterType").value_or(0) == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    // A missing or unknown type falls back to free positions.
    const double positions = number("positionType").value_or(0);
    config.positions = positions == 1   ? ParticlePositions::Relative
                       : positions == 2 ? ParticlePositions::Grouped
                                        : ParticlePositions::Free;
    // A true element and any nonzero number both switch this on.
    config.rotationIsDirection = number("rotationIsDir").value_or(0) != 0;
    // Source and destination are taken separately, so one unknown factor does not discard the
    // other.
    if (const auto src = blendFactor(find("blendFuncSource"))) config.blend.src = *src;
    if (const auto dst = blendFactor(find("blendFuncDestination"))) config.blend.dst = *dst;
    if (const Value* v = find("textureFileName")) config.textureFile = v->text;
    if (const Value* v = find("textureImageData")) config.textureData = v->text;
    return config;
}

ParticleConfig galaxyPreset(int particleCount) {
    ParticleConfig c;
    // Held to the same range as a count read from a file.
    c.maxParticles = std::clamp(particleCount, 0, kMaxParticlesPerSystem);
    c.duration = -1;
    c.mode = EmitterMode::Gravity;
    c.gravity = {0, 0};
    c.speed = 60, c.speedVariance = 10;
    c.radialAcceleration = -80;
    c.tangentialAcceleration = 80;
    c.angle = 90, c.angleVariance = 360;
    c.life = 4, c.lifeVariance = 1;
    c.startSize = 37, c.startSizeVariance = 10;
    c.endSize = -1;
    c.startColor = {0.12f, 0.25f, 0.76f, 1};
    // Opaque black adds nothing under the additive blend set below, so particles fade out as they
    // near this colour.
    c.endColor = {0, 0, 0, 1};
    c.blend = BlendFunc::additive();
    return c;
}

namespace {

// Blanks and "=" are skipped wherever they stand, so line-wrapped text and missing padding are
// both accepted. Other characters outside the alphabet fail the whole text, and empty text gives
// an empty result.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z')
            v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z')
            v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9')
            v = ch - '0' + 52;
        else if (ch == '+')
            v = 62;
        else if (ch == '/')
            v = 63;
        else if (ch == '=' || std::isspace(static_cast<unsigned char>(ch)))
            continue;
        else
            return std::nullopt;
        // Four characters of 6 bits make three bytes. "TWFu" has the values 19, 22, 5 and 46,
        // which join to 0x4D616E and leave as 0x4D, 0x61, 0x6E, the text "Man".
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // Two leftover characters hold 12 bits: one byte and 4 filler bits to drop. "TQ==" gives 19 *
    // 64 + 16 = 1232, and 1232 >> 4 is 77, the letter M.
    if (count == 2) out.push_back(uint8_t(bits >> 4));
    // Three leftover characters hold 18 bits: two bytes and 2 filler bits.
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    // A single leftover character has only 6 bits, too few for a byte, so the text was cut short.
    if (count == 1) return std::nullopt;
    return out;
}

// gzip or zlib, told apart by its header; at most `limit` bytes out.
std::optional<std::vector<uint8_t>> inflateAll(const std::vector<uint8_t>& in, size_t limit) {
    // Zeroed fields make zlib use its own default allocators.
    z_stream z{};
    // 15 is the largest window size; adding 32 tells zlib to detect a gzip or zlib header by
    // itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    // zlib declares the input pointer without const but does not write through it.
    z.next_in = const_cast<uint8_t*>(in.data());
    z.avail_in = uInt(in.size());
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        // avail_out counts the unused room, so the difference is what this round produced.
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        // Checked after appending, so the buffer can pass the limit by up to one chunk before the
        // loop stops. The error status also overrides a stream that ended in this very round.
        if (out.size() > limit) status = Z_MEM_ERROR;
        // With a full chunk the loop goes on even without input left, because zlib may still hold
        // output.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // truncated
    }
    // Every way out of the loop passes here, so zlib's state is freed on failure too.
    inflateEnd(&z);
    // Only a stream that reached its end counts; partial output is thrown away.
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

std::optional<DecodedImage> decodeEmbeddedTexture(std::string_view base64, std::string* error) {
    const auto fail = [&](const char* why) -> std::optional<DecodedImage> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto packed = base64Decode(base64);
    // Empty text decodes without an error, so it is tested separately.
    if (!packed || packed->empty()) return fail("embedded texture is not base64");
    // The limit is 64 * 1048576 = 67108864 bytes, which keeps a small packed text from growing
    // without bound in memory.
    const auto bytes = inflateAll(*packed, size_t(64) << 20);
    if (!bytes) return fail("embedded texture is not gzip or zlib data");
    // The caller's error string is handed on, so the reason for an unreadable image is left to
    // decodeImage.
    return decodeImage(*bytes, error);
}

}  // namespace engine
