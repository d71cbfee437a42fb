/*
 * Gives the service tests a folder that deletes itself, a list of the trace events the engine
 * emits, and small file helpers. Folder and recorder work by scope, so declare them before the
 * code that uses them. The helpers use binary mode, so bytes reach the disk and come back
 * unchanged.
 */
#pragma once
// Shared helpers for the service tests: a scratch folder and a recorder for trace events.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Trace.h"

namespace services_test {

// A fresh folder under the system's temporary directory, removed again at the end.
class ScratchDir {
  public:
    // Two random numbers in the name keep test processes running side by side out of each other's
    // folders.
    ScratchDir() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("mapleday-services-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which matters in a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

struct TraceEvent {
    std::string event;
    nlohmann::json fields;
};

// Collects trace events while alive.
class TraceRecorder {
  public:
    TraceRecorder() {
        // The sink keeps a pointer to this object, so a recorder must stay where it was built.
        engine::setTraceSink([this](std::string_view event, const nlohmann::json& fields) {
            events.push_back({std::string(event), fields});
        });
    }
    // Clears the sink and does not restore an earlier one, so recorders cannot be nested.
    ~TraceRecorder() { engine::setTraceSink({}); }
    std::vector<TraceEvent> named(const std::string& event) const {
        std::vector<TraceEvent> found;
        for (const auto& e : events)
            if (e.event == event) found.push_back(e);
        return found;
    }
    std::vector<TraceEvent> events;
};

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty result, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string readText(const std::filesystem::path& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace services_test
