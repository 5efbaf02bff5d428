// The library index (one text line per part) and the library view (the same
// line and the part's drawing), page by page, in both modes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "library/library.h"
#include "model/part_rules.h"
#include "render/render.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

namespace {

// A drawing starts no further left than this, so that short lines keep
// their drawings in one column.
constexpr int64_t kDrawingColumnX = 456;
// Rows far below any window are all alike; this keeps the arithmetic of a
// damaged part's huge height finite.
constexpr int64_t kRowLimit = int64_t{1} << 26;

// Group, handle and name, each followed by the advance to the next print
// zone.
void printPartLine(Shell& shell, const LibraryPart& part, int64_t row) {
    locateText(shell, static_cast<int>(row), 1);
    printText(shell, part.group, TextEnding::Zone);
    printText(shell, part.handle, TextEnding::Zone);
    printText(shell, part.name, TextEnding::Zone);
}

// The view's entry for a part at `row`: its line, its drawing right of the
// line, and the separator through the empty row below it. Returns the row of
// the next entry: the part's height in text rows, then one empty row, at
// least two rows in all.
int64_t showViewEntry(Shell& shell, int partIndex, int64_t row) {
    Editor& e = shell.editor;
    const LibraryPart& part = e.library[partIndex];
    printPartLine(shell, part, row);
    const int64_t x = std::max<int64_t>(int64_t{8} * textColumn(shell), kDrawingColumnX);
    drawPart(e, renderEnv(shell), partIndex, x, 16 * row - 16, 1, kInk, Target(shell.screen));
    const double next = std::nearbyint(static_cast<double>(row) + part.height / 16.0 + 1.0);
    int64_t nextRow = static_cast<int64_t>(std::clamp<double>(next, -kRowLimit, kRowLimit));
    nextRow = std::min(std::max(nextRow, row + 2), kRowLimit);
    const float y = static_cast<float>(16 * nextRow - 24);
    drawLine(Target(shell.screen), 0.0f, y, static_cast<float>(e.windowWidth - 1), y, kGridLine, kSolid);
    return nextRow;
}

}  // namespace

void showLibrary(Shell& shell, const std::string& which) {
    Editor& e = shell.editor;
    const bool view = which == "V";
    if (view) {
        normalizeLibrary(e.library);
        shell.platform.setTitle(kLibraryViewTitle);
        e.zoom = 1;
    } else {
        shell.platform.setTitle(kLibraryIndexTitle);
    }
    const std::vector<int> order = libraryDisplayOrder(e.library);
    const int n = static_cast<int>(order.size());
    // A page ends once the row counter has passed this.
    const double lastRow = e.windowHeight / 16.0 - 1.0;
    int k = 1;
    for (;;) {
        int64_t row = 1;
        int firstShown = 0;  // the first position with a line on this page
        {
            ScreenBatch batch(shell.screen);
            shell.screen.clearScreen();
            // Every page shows at least one part, however low the window.
            while (k <= n && (static_cast<double>(row) <= lastRow || firstShown == 0)) {
                const int index = order[static_cast<size_t>(k - 1)];
                if (!e.library[index].removed()) {
                    if (firstShown == 0) firstShown = k;
                    if (view) {
                        row = showViewEntry(shell, index, row);
                    } else {
                        printPartLine(shell, e.library[index], row);
                        ++row;
                    }
                }
                ++k;
            }
        }
        const int32_t key = readKeyWaiting(shell);
        if (view) {
            // The entry that ended the page, perhaps cut off at the bottom,
            // begins the next one; unless it began this one too (a part
            // taller than a page), which would show it for ever.
            --k;
            if (k == n || key == keys::Escape) break;
            if (k == firstShown) ++k;
        } else if (k > n || key == keys::Escape) {
            break;
        }
    }
    setTitle(shell);
    shell.screen.clearScreen();
}

void showLibraryFrom(Shell& shell, const std::string& which, const ModeView& mode) {
    showLibrary(shell, which);
    shell.editor.zoom = mode.zoom;
    mode.showTitle(shell);
    mode.show(shell);
}

namespace {
void showLibraryEditorTitle(Shell& shell) { shell.platform.setTitle(kLibraryEditorTitle); }
void showPartWithHeader(Shell& shell) { showPart(shell, true); }
// Schematic drawing mode: zoom 1, the schematic's title, the redraw.
constexpr ModeView kSchematicView{1, setTitle, redraw};
// Library edit mode: zoom 5, the library editor's title, the part with its
// header line.
constexpr ModeView kLibraryView{kLibraryZoom, showLibraryEditorTitle, showPartWithHeader};
}  // namespace

void schematicLibraryIndex(Shell& shell) { showLibraryFrom(shell, "I", kSchematicView); }
void schematicLibraryView(Shell& shell) { showLibraryFrom(shell, "V", kSchematicView); }
void libraryModeIndex(Shell& shell) { showLibraryFrom(shell, "I", kLibraryView); }
void libraryModeView(Shell& shell) { showLibraryFrom(shell, "V", kLibraryView); }

}  // namespace skorvin
