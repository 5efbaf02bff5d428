// Placeholder entry point until the editor window exists.
#include <cstdio>

int main() {
    std::puts("skorvin: the editor window is not built yet");
    return 0;
}
