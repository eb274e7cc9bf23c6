// station-tables: the config table tool.
//   encipher <plain.txt> <out.bytes>
//   encipher-dir <data/tables> <out/Resources/Config>   (every .txt but CMakeLists.txt)
//   decipher [--raw] <in.bytes>
//   validate <data/tables or Resources/Config> [--levels <data/resources/Prefabs/Level>]

#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/tables/TableTool.h"

// Each subcommand binds its options to locals of main, and the dispatch at the end tests which
// subcommand was parsed and returns its tool function's result as the exit code. Exactly one
// subcommand is required, so the last return is only a fallback.
int main(int argc, char** argv) {
    CLI::App app{"Config table tool: encipher, decipher and check the shipped tables"};
    app.require_subcommand(1);

    // Shared by the subcommands, which is possible because only one of them is parsed per run. The
    // options keep references to these variables, so they must outlive the parse.
    std::string in, out;
    bool raw = false;
    auto* encipher = app.add_subcommand(
        "encipher", "Encipher one plain table into a resource file, refused where the game's load would stop");
    encipher->add_option("plain", in, "Plain table text")->required();
    encipher->add_option("out", out, "Enciphered resource to write")->required();

    auto* encipherDir = app.add_subcommand("encipher-dir", "Encipher every .txt table of a folder");
    encipherDir->add_option("folder", in, "Folder of plain tables")->required();
    encipherDir->add_option("out", out, "Resource folder to write <name>.bytes into")->required();

    auto* decipher = app.add_subcommand("decipher", "Print the plain text of an enciphered table");
    decipher->add_option("in", in, "Enciphered resource")->required();
    decipher->add_flag("--raw", raw, "Keep the table's own line ends");

    auto* validate = app.add_subcommand(
        "validate", "Check the tables of a folder: plain <name>.txt (as decipher shows them) or enciphered <name>.bytes");
    validate->add_option("folder", in, "Folder of tables")->required();
    // Stays empty when --levels is not given, and is handed to ValidateFolder either way.
    std::string levels;
    validate->add_option("--levels", levels, "Folder of level templates to check as well");

    // Returns from main on --help or bad arguments, so the dispatch below sees only a complete
    // command line.
    CLI11_PARSE(app, argc, argv);

    if (*encipher) return tools::EncipherFile(in, out, std::cerr);
    if (*encipherDir) return tools::EncipherFolder(in, out, std::cout, std::cerr);
    if (*decipher) return tools::DecipherFile(in, raw, std::cout, std::cerr);
    if (*validate) return tools::ValidateFolder(in, std::cout, levels);
    return 1;
}
