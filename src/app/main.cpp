#include "app/CommandLine.h"

int main(int argc, char** argv) { return quill::RunCommandLine(argc, argv); }
