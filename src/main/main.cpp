// Program entry: the command line goes to the shared start-up code, with the window as its GUI.
#include <string>
#include <vector>

#include "main/program.h"
#include "main/run_gui.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    return moss::program_main(args, moss::run_gui);
}
