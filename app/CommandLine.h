#pragma once
// The command line of `station`, read with CLI11, with clearer words for the
// two slips people make most: a misspelt subcommand, and an option of the
// program given after its subcommand.

#include <CLI/CLI.hpp>

namespace app {

// Parses argv into `cli`. -1 when the program goes on; otherwise the exit
// status, the help or the error written already.
int ParseCommandLine(CLI::App& cli, int argc, char** argv);

}  // namespace app
