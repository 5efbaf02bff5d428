#pragma once
// The check that an export drawn by rows (and written while it is drawn) is
// the drawing in index order: at L, H and F, the same pixels and the same
// PNG bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "model/editor.h"
#include "render/export.h"
#include "render/render.h"
#include "render/test_util.h"
#include "storage/atomic_file.h"

namespace skorvin::test {

inline std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `name` keeps the scratch files of different tests apart; `alsoCheck`, when
// given, looks at each mode's picture drawn in index order as well.
inline void expectByRowsAsInOrder(const Editor& ed, const FontTable& fonts, const std::string& name,
                                  const std::function<void(ExportMode, const Image&)>& alsoCheck = {}) {
    const auto dir = std::filesystem::temp_directory_path() / ("skorvin_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (ExportMode mode : {ExportMode::Low, ExportMode::High, ExportMode::Fat}) {
        RenderEnv env;
        env.fonts = &fonts;
        ImagePtr inOrder = renderExportImage(ed, mode, env);
        ASSERT_TRUE(inOrder);
        const ExportSettings st = exportSettings(mode);
        ImagePtr byRows = createImage(ed.worksheetWidth * st.zoom, ed.worksheetHeight * st.zoom);
        RowGate gate;
        drawSchematicByRows(Scene{ed.schematic, ed.library, RenderView{st.zoom, st.lineWidth, 0, 0}}, env, *byRows,
                            gate);
        EXPECT_EQ(differences(*byRows, *inOrder), 0) << static_cast<int>(mode);
        if (alsoCheck) alsoCheck(mode, *inOrder);
        const std::string a = (dir / "order.png").string(), b = (dir / "rows.png").string();
        ASSERT_TRUE(savePng(*inOrder, a));
        AtomicFile file(b);
        ASSERT_EQ(renderAndSavePng(ed.schematic, ed.library, ed.worksheetWidth, ed.worksheetHeight, mode, env, file),
                  PngWrite::Written);
        EXPECT_EQ(fileBytes(b), fileBytes(a)) << static_cast<int>(mode);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace skorvin::test
