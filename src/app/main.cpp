#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/engine.h"

int main(int argc, char** argv) {
    CLI::App app{"Corvane, an endless highway traffic racer"};
    std::string prefsPath;
    app.add_option("--prefs", prefsPath, "Where the preference store lives");
    CLI11_PARSE(app, argc, argv);

    engine::Engine engine;
    if (!prefsPath.empty())
        engine.setPreferencesPath(prefsPath);
    std::cout << "Corvane: the engine core is in place; the game scenes come next.\n";
    return 0;
}
