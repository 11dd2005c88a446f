#include "engine/backend/web/WebStorage.h"

#include <emscripten.h>

#include <filesystem>

namespace engine {

std::string WebStorage::signature_;

bool WebStorage::Available() {
    return EM_ASM_INT({ return Module.cardmereStorageOk ? 1 : 0; }) != 0;
}

void WebStorage::SyncIfChanged() {
    // Names, sizes and change times of the folder's files; the records are replaced
    // by rename, so each save changes a time.
    std::string sig;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder, ec)) {
        std::error_code e2;
        const auto size = static_cast<unsigned long long>(entry.is_regular_file(e2) ? entry.file_size(e2) : 0);
        const auto time = static_cast<long long>(entry.last_write_time(e2).time_since_epoch().count());
        sig += entry.path().filename().string() + ':' + std::to_string(size) + ':' + std::to_string(time) + '\n';
    }
    if (sig == signature_) return;
    signature_ = std::move(sig);
    EM_ASM({ Module.cardmereSync(); });
}

} // namespace engine
