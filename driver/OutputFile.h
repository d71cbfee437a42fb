#pragma once
// A file a run writes as it goes (the event log, a window recording). Opened without waiting:
// a pipe with no reader is refused at once instead of blocking the start. Every write is
// flushed, so the file is whole whenever the program ends; the first write that fails (a full
// disk, /dev/full) is kept as the run's error and nothing more is written.
#include <cstdio>
#include <string>
#include <string_view>

namespace driver {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile() { close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // "-" is standard output. `what` names the file in messages ("the log"). Creates or
    // empties the file; false with `error` when it cannot.
    bool open(const std::string& path, const std::string& what, std::string& error);
    bool isOpen() const { return out_ != nullptr; }
    // False once a write has failed.
    bool write(std::string_view text);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }  // "cannot write the log X: ..."
    void close();

  private:
    FILE* out_ = nullptr;
    bool ownsFile_ = false;
    std::string name_;  // "the log X"
    std::string error_;
};

}  // namespace driver
