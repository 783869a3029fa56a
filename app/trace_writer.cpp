/*
 * Appends a line to a file for each whole second of game time passed. Open creates the writer,
 * which keeps the handle until its destructor closes it.
 */
#include "app/trace_writer.h"

#include <cerrno>
#include <cstring>

#include "platform/engine/log.h"

namespace app {

std::unique_ptr<TraceWriter> TraceWriter::Open(const std::string& file, const TraceFields& fields,
                                               std::string& error) {
    std::FILE* handle = std::fopen(file.c_str(), "w");
    if (!handle) {
        error = "cannot write the trace " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<TraceWriter>(new TraceWriter(handle, fields));
}

TraceWriter::~TraceWriter() {
    std::fclose(file_);
}

// A long frame can owe several lines: with one written, time 3.2 adds two, both from the same
// world state.
void TraceWriter::AfterFrame(engine::World& world, double time) {
    // Within a microsecond counts as reached: game time sums frame times in floating point.
    while (time + 1e-6 >= static_cast<double>(lines_ + 1)) {
        const std::string line = fields_.Line(world, time);
        // Counted even if the write fails, so the loop still ends.
        ++lines_;
        if (std::fprintf(file_, "%s\n", line.c_str()) < 0 || std::fflush(file_) != 0) {
            engine::Log::Error("trace: cannot write line {}: {}", lines_, std::strerror(errno));
        }
    }
}

}  // namespace app
