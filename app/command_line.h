// Lumo's command line: run the window, or answer --help, --version or --print-config and
// end without a display.
#pragma once

#include <iosfwd>
#include <string>

namespace lumo {

enum class CommandLineAction { kRun, kHelp, kVersion, kPrintConfig, kUsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  std::string error;  // for kUsageError: what was wrong, for stderr
};

// Reads the arguments after the program name. One of --help (-h), --version or
// --print-config, or none; anything else is a usage error.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// "lumo <version>"
std::string VersionText();

// The usage, the options, the environment variables and where the settings come from.
std::string HelpText();

// Answers a command line that does not run the window; returns the exit code (0, or 2
// for a usage error). The settings are those in force, with `settingsFile` named.
int AnswerCommandLine(const CommandLine& commandLine, const std::string& settingsFile,
                      std::ostream& out, std::ostream& err);

}  // namespace lumo
