/*
 * Parses the command line and runs the game, or ends early with 2 for a bad option and 0 after
 * printing the help.
 */
#include "app/game.h"
#include "app/options.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<app::AppOptions> options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "herocity: %s\n", error.c_str());
        return 2;
    }
    // Reached only when every argument parsed, so a bad option beside --help still ends with 2.
    if (options->help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    return app::RunGame(*options);
}
