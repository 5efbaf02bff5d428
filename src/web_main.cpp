// The program's entry in a web page: the editor on the browser backend, in
// the folder of the browser's storage that the page prepared (web/page.js)
// and made the working directory, with the drawing fonts the page fetched.
#include <emscripten.h>

#include <exception>
#include <iostream>

#include "app/app.h"
#include "model/editor.h"
#include "platform/web_platform.h"

EM_JS(void, skorvin_ended, (int status), { Module.skorvinPage.finish(status); });

int main() {
    skorvin::WebPlatform platform;
    skorvin::Editor editor;
    skorvin::AppOptions options;
    options.fontDirs = {"", "/skorvin-data"};
    options.err = &std::cerr;
    int status = 1;
    try {
        status = skorvin::runApp(editor, platform, options);
    } catch (const std::exception& e) {
        std::cerr << "skorvin: " << e.what() << "\n";
    }
    skorvin_ended(status);
    return status;
}
