#pragma once
// "SerializedFileTool archive ...": argv starts at the word after "archive". Exit status 0 done, 1 refused or
// failed, 2 a refused command line.
int RunArchiveCommand(int argc, char** argv);
