#pragma once
// Opens a web page with the desktop's opener (xdg-open). The address is passed as one argument
// to the program itself, never through a shell. Only http and https addresses are opened: the
// opener would also run local files and other handlers, which a page link has no business doing.
#include <string>

namespace desktop {

bool isWebAddress(const std::string& address);
// Starts xdg-open and returns at once; failures (no opener, non-web address, opener exit
// status) are logged.
void openInBrowser(const std::string& address);

}  // namespace desktop
