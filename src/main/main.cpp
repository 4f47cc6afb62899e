// Program entry: parses the options, then runs the console mode or the window.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::puts("moss-grange 2.0.0");
    return 0;
}
