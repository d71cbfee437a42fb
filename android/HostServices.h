#pragma once
// What the host provides behind the engine's services, chosen at each fresh start: the store
// (org.lumora.lib.LumoraStore), the sound (org.lumora.lib.LumoraSound, else silence) and the
// assets (the folder given by setAssetRoot, else org.lumora.lib.LumoraAssets). Lookups happen
// here, on the game thread inside a native call, whose class loader sees the host's classes.
#include <string>

namespace host {

// The host's unpacked assets (setAssetRoot); any thread. Takes effect at once.
void useAssetFolder(const std::string& folder);
// A fresh start, on the game thread. False, logged, when there is no way to read assets.
bool connectServices();

}  // namespace host
