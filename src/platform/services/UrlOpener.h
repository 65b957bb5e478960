#pragma once
// Hands a link to the desktop's opener (xdg-open), which picks the browser or mail program.
// The link goes to the program as its one argument, with no shell between, so no text in it
// can turn into another command; the program runs on its own and the game does not wait.
#include <string>

#include "platform/core/Expected.h"

namespace quill {

// The desktop player's Platform::urlOpener: false, with one line in the log, when the link cannot
// be opened.
bool OpenUrlOnDesktop(const std::string& url);

// Starts `program` (looked up on PATH unless it names a path) with `url` as its only argument
// and reaps it when it ends. An error says why when the link is refused (empty, or starting
// with "-", which the opener would read as an option) or the program does not start.
Expected<void> OpenUrlWith(const std::string& program, const std::string& url);

}  // namespace quill
