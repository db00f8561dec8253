/*
 * Checks the command-line front end. ParseCommandLine picks one action from at most one recognised
 * option. AnswerCommandLine turns that action into an exit code and text written to the given out
 * and err streams. Every test prepends a fake program name and passes a fixed settings path, so
 * the output can be matched against exact strings.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"

namespace lumo {
namespace {

// Prepends the program name so the options start at index 1, as in a real argv.
CommandLine Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "lumo");
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, ChoosesTheActionOfItsOneOption) {
  struct Case {
    std::vector<const char*> arguments;
    CommandLineAction action;
  };
  const Case cases[] = {
      {{}, CommandLineAction::kRun},
      {{"--help"}, CommandLineAction::kHelp},
      {{"-h"}, CommandLineAction::kHelp},
      {{"--version"}, CommandLineAction::kVersion},
      {{"--print-config"}, CommandLineAction::kPrintConfig},
      {{"--verbose"}, CommandLineAction::kUsageError},
      {{"-x"}, CommandLineAction::kUsageError},
      {{"file.conf"}, CommandLineAction::kUsageError},
      {{"--help", "--version"}, CommandLineAction::kUsageError},
      {{"--version", "--bogus"}, CommandLineAction::kUsageError},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.arguments);
    // Streams the first argument so a failing case can be identified; the case with no arguments
    // prints nothing extra.
    EXPECT_EQ(line.action, c.action) << (c.arguments.empty() ? "" : c.arguments[0]);
    // An error text is expected only for kUsageError, and every other action must leave it empty;
    // for {"--help","--version"}, it is the second option that causes the error.
    EXPECT_EQ(line.error.empty(), c.action != CommandLineAction::kUsageError);
  }
}

struct Answer {
  int code;
  std::string out;
  std::string err;
};

Answer AnswerFor(std::vector<const char*> arguments) {
  std::ostringstream out, err;
  // A fixed path lets the print-config test match its header line exactly.
  const int code = AnswerCommandLine(Parse(arguments), "/tmp/x/lumo.conf", out, err);
  return {code, out.str(), err.str()};
}

TEST(CommandLine, HelpAndVersionGoToStdout) {
  const Answer help = AnswerFor({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("Usage: lumo"), std::string::npos);
  EXPECT_NE(help.out.find("--print-config"), std::string::npos);
  EXPECT_NE(help.out.find("LUMO_LOG"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Answer version = AnswerFor({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, VersionText() + "\n");
  // rfind from position 0 tests only for a prefix: it returns 0 exactly when the text starts with
  // "lumo ".
  EXPECT_EQ(version.out.rfind("lumo ", 0), 0u);
}

TEST(CommandLine, UsageErrorsGoToStderrWithExitCodeTwo) {
  const Answer answer = AnswerFor({"--colour"});
  EXPECT_EQ(answer.code, 2);
  EXPECT_EQ(answer.out, "");
  EXPECT_NE(answer.err.find("--colour"), std::string::npos);
  EXPECT_NE(answer.err.find("lumo --help"), std::string::npos);
}

TEST(CommandLine, PrintConfigNamesTheFileAndHidesKeysAndSecret) {
  const Answer answer = AnswerFor({"--print-config"});
  EXPECT_EQ(answer.code, 0);
  EXPECT_EQ(answer.out.rfind("# settings file: /tmp/x/lumo.conf\n", 0), 0u);
  const Settings& s = AppSettings();
  EXPECT_NE(answer.out.find("catalogue_url=" + s.catalogueUrl + "\n"), std::string::npos);
  // Each key and the secret must be non-empty first, because find of an empty string returns 0, so
  // an empty value could never pass the absence check.
  for (const std::string* hidden : {&s.catalogueAppKey, &s.topAppKey, &s.topAppSecret}) {
    ASSERT_FALSE(hidden->empty());
    EXPECT_EQ(answer.out.find(*hidden), std::string::npos) << *hidden;
  }
}

}  // namespace
}  // namespace lumo
