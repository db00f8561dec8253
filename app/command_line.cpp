/*
 * Parses the options into a CommandLine. For kRun the caller runs the window; for any other action
 * AnswerCommandLine writes the help, the version or the settings to `out`, or the error to `err`,
 * and returns the exit code. ParseCommandLine stops at the first problem, so arguments after it
 * are never examined.
 */
#include "app/command_line.h"

#include <ostream>
#include <string_view>

#include "app/settings.h"

namespace lumo {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Starting as kUsageError lets a single check below catch any argument that none of the
    // comparisons matched.
    CommandLineAction action = CommandLineAction::kUsageError;
    if (argument == "--help" || argument == "-h") {
      action = CommandLineAction::kHelp;
    } else if (argument == "--version") {
      action = CommandLineAction::kVersion;
    } else if (argument == "--print-config") {
      action = CommandLineAction::kPrintConfig;
    }
    if (action == CommandLineAction::kUsageError) {
      return {action, "unknown option '" + std::string(argument) + "'"};
    }
    // result.action is still kRun only when no option came earlier, so a second option is an
    // error, even a repeat of the first: "lumo -h --help" gives "give one option at a time".
    if (result.action != CommandLineAction::kRun) {
      return {CommandLineAction::kUsageError, "give one option at a time"};
    }
    result.action = action;
  }
  return result;
}

std::string VersionText() {
  return std::string("lumo ") + LUMO_VERSION;
}

std::string HelpText() {
  return "Usage: lumo [OPTION]\n"
         "Browse discounted products and their coupons, and copy them for sharing.\n"
         "\n"
         "Options:\n"
         "  -h, --help        show this help and exit\n"
         "      --version     show the version and exit\n"
         "      --print-config\n"
         "                    show the settings in force (app keys and secrets hidden)\n"
         "                    and exit\n"
         "\n"
         "Settings are read from the first of $LUMO_CONFIG,\n"
         "$XDG_CONFIG_HOME/lumo/lumo.conf and ~/.config/lumo/lumo.conf.\n"
         "\n"
         "Environment:\n"
         "  LUMO_CONFIG       settings file to read\n"
         "  LUMO_LOG          debug, info or warn (the default): what goes to stderr\n";
}

int AnswerCommandLine(const CommandLine& commandLine, const std::string& settingsFile,
                      std::ostream& out, std::ostream& err) {
  switch (commandLine.action) {
    case CommandLineAction::kHelp:
      out << HelpText();
      return 0;
    case CommandLineAction::kVersion:
      out << VersionText() << "\n";
      return 0;
    case CommandLineAction::kPrintConfig:
      out << "# settings file: " << settingsFile << "\n";
      PrintSettings(AppSettings(), out);
      return 0;
    case CommandLineAction::kUsageError:
      err << "lumo: " << commandLine.error << "\nTry 'lumo --help'.\n";
      // Exit code 2 keeps a usage error apart from the 0 of every answered option.
      return 2;
    case CommandLineAction::kRun:
      break;
  }
  // kRun writes nothing and also returns 0, so a caller must check the action itself to tell
  // running the window from an answered option.
  return 0;
}

}  // namespace lumo
