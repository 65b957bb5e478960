#pragma once
namespace quill {
// The `quillenmoor` command line: play, demo, run, prefs, check, --version, --help.
int RunCommandLine(int argc, char** argv);
}  // namespace quill
