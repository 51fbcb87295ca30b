#pragma once
// The message box of a batch on a server: there is no desktop to show it on
// and nobody to close it, so it never blocks. The text goes to the alert log
// and to standard error, and the call returns at once.
#include <string>

namespace mcost::inline common {

// Writes "caption: text" (the text alone when caption is empty) as one line
// of the daily alert log "MessageBox" and to standard error. Raises nothing;
// when the alert log cannot be written the text still reaches standard error.
void ShowMessageBox(const std::string& text, const std::string& caption = "");

}  // namespace mcost::inline common
