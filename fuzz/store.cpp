// The store file loader: any file loads as a store or is kept aside as corrupt; what loads,
// saved and loaded again, reads back the same, and nothing of the file is dropped on the way.
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/store/FileStore.h"

namespace {

bool sameValue(const engine::StoreValue& a, const engine::StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::isnan(*fa) ? std::isnan(fb) : std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clearScratch();
    const auto file = fuzz::scratch() / "store.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::vector<std::pair<std::string, engine::StoreValue>> entries;
    {
        engine::FileStore store(file);
        if (!store.corruptCopy().empty()) return 0;  // refused, and kept aside
        // It loaded: every key of the file must be there.
        auto document = nlohmann::json::parse(data, data + size, nullptr, false);
        fuzz::check(!document.is_discarded() && document.is_object(),
                    "only a JSON object loads as a store");
        for (const auto& [key, entry] : document.items()) {
            auto value = store.get(key);
            fuzz::check(value.has_value(), "every key of a loaded file can be read");
            entries.emplace_back(key, *value);
        }
        // Something changes, so the flush really writes.
        store.set("fuzz round trip", engine::StoreValue(std::string("written")));
        store.flush();
    }
    engine::FileStore again(file);
    fuzz::check(again.corruptCopy().empty(), "a file the store wrote loads again");
    for (const auto& [key, value] : entries) {
        if (key == "fuzz round trip") continue;
        auto back = again.get(key);
        fuzz::check(back && sameValue(*back, value), "each value reads back as it was saved");
    }
    auto marker = again.get("fuzz round trip");
    fuzz::check(marker && sameValue(*marker, engine::StoreValue(std::string("written"))),
                "the value set before the save reads back");
    return 0;
}
