#pragma once
// X: the whole worksheet as a black-and-white PNG image beside the schematic
// file, at low resolution, high resolution, or high resolution with fat
// lines.
#include <cstdint>
#include <string>

#include "model/editor.h"
#include "shell/shell.h"

namespace skorvin {

inline constexpr const char* kExportQuestion =
    "Export Low resolution, High resolution, or High resolution with Fat lines image? ";
inline constexpr const char* kExportWorking = "Working...";

// "File " + name + " has been created."
std::string exportCreatedMessage(const std::string& name);
// Shown when the export image of width x height pixels cannot be made.
std::string exportImageFailedMessage(int64_t width, int64_t height);
// Shown when the PNG file could not be written; `detail` says why.
std::string exportWriteFailedMessage(const std::string& name, const std::string& detail);

// zoom and lineWidth back at 1 and 1.0 when the scope ends, however it ends
// (a cancelled choice, a failure, a termination request unwinding).
class ExportStateGuard {
public:
    explicit ExportStateGuard(Editor& editor) : editor_(editor) {}
    ~ExportStateGuard() { restore(); }
    ExportStateGuard(const ExportStateGuard&) = delete;
    ExportStateGuard& operator=(const ExportStateGuard&) = delete;
    void restore() {
        editor_.zoom = 1;
        editor_.lineWidth = 1.0f;
    }

private:
    Editor& editor_;
};

// X: asks for L, H or F (a plain key wait; any other key cancels), shows the
// worksheet from (0, 0) afterwards, keeps "Working..." on the status line
// while the image is drawn and written, and reports the file created or why
// there is none.
void exportToPng(Shell& shell);

}  // namespace skorvin
