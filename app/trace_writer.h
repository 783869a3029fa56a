#pragma once
// Writes a run's trace (--trace FILE): after the frame at which game time reaches each whole
// second (1, 2, 3, ...), one line holding a JSON object of the fields in TraceFields. Lines are
// flushed as they are written, so a run that stops early keeps what it traced.

#include <cstdio>
#include <memory>
#include <string>

#include "core/trace_fields.h"

namespace app {

class TraceWriter {
  public:
    /// Opens (replaces) the file; nothing, with `error` set, when it cannot be written.
    static std::unique_ptr<TraceWriter> Open(const std::string& file, const TraceFields& fields,
                                             std::string& error);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// After a frame: writes a line for each whole second that game time `time` has reached.
    void AfterFrame(engine::World& world, double time);
    /// Lines written so far.
    long Lines() const { return lines_; }

  private:
    TraceWriter(std::FILE* file, const TraceFields& fields) : file_(file), fields_(fields) {}

    std::FILE* file_;
    const TraceFields& fields_;
    long lines_ = 0;
};

}  // namespace app
