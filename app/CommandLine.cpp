/*
 * Answers the help and version options by scanning argv; the first -h/--help or -v/--version found
 * decides. The answer is printed to standard output and the function returns true. Every other
 * argument is skipped here, so Qt's own options pass through untouched.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstring>

#ifndef TALLYRA_VERSION
// This is the version printed by --version unless the build defines TALLYRA_VERSION.
#define TALLYRA_VERSION "1.0.0.0"
#endif

namespace {

const char HelpText[] =
    "Usage: tallyra-sdk-test [Qt options]\n"
    "Test and demonstration tool for the Tallyra audience-response system.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Displays help on commandline options.\n"
    "  -v, --version  Displays version information.\n"
    "Qt's standard options (-platform, -display, -style, -geometry, ...) are accepted too.\n"
    "\n"
    "Files: System.ini (settings), Language/ (language packs), DownloadData/ (data\n"
    "files) and RecordData/ (log files) live beside the program when its folder can\n"
    "be written. Installed, System.ini lives in ~/.config/tallyra-sdk-test/ and the\n"
    "rest in ~/.local/share/tallyra-sdk-test/; packs and data files found there are\n"
    "used first, the shipped ones in <prefix>/share/tallyra-sdk-test/ otherwise.\n"
    "\n"
    "Environment:\n"
    "  XDG_CONFIG_HOME, XDG_DATA_HOME  Replace ~/.config and ~/.local/share.\n"
    "  TALLYRA_MESSAGE_SINK=stderr     Message boxes go to standard error instead.\n";

} // namespace

bool AnswerInfoOptions(int argc, char **argv)
{
    // Starts at 1 to skip the program name. For "prog -v -h" only the version is printed, because
    // the loop returns at the first match.
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0) {
            std::fputs(HelpText, stdout);
            return true;
        }
        if (std::strcmp(a, "-v") == 0 || std::strcmp(a, "--version") == 0) {
            std::fputs("tallyra-sdk-test " TALLYRA_VERSION "\n", stdout);
            return true;
        }
    }
    return false;
}
