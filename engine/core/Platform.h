#pragma once
// Services the front door (desktop, headless driver, JVM host) provides to the game.
#include <functional>
#include <string>

namespace engine {

// Opens a web page. Traced as a "url" event; the front door's opener then shows it (the
// desktop starts the system opener with the address as one argument, never via a shell).
using UrlOpener = std::function<void(const std::string& address)>;
void setUrlOpener(UrlOpener opener);
void openUrl(const std::string& address);

}  // namespace engine
