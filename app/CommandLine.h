#pragma once
// The options the program answers on the terminal: --help and --version.
// They are handled before the application object exists, so they work
// without a window system.

// Prints the help or the version when argv asks for it; true when it did
// (the program then ends).
bool AnswerInfoOptions(int argc, char **argv);
