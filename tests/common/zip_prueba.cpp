/*
 * Builds the archive one member at a time through minizip, creating the parent folder first.
 * Opening, writing or closing any member throws with that member's name.
 */
#include "zip_prueba.h"

#include <zip.h>

#include <filesystem>
#include <stdexcept>

void escribirZip(const std::string& ruta, const std::vector<std::pair<std::string, std::string>>& miembros,
                 bool almacenar)
{
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    // APPEND_STATUS_CREATE starts a new archive at the path instead of adding to an existing one.
    zipFile z = zipOpen(ruta.c_str(), APPEND_STATUS_CREATE);
    if (!z)
        throw std::runtime_error("zipOpen failed: " + ruta);
    for (const auto& [nombre, datos] : miembros) {
        // Zeroed info leaves the member's date and attributes at zero.
        zip_fileinfo info{};
        // Method 0 with level 0 stores the bytes as they are; otherwise they are deflated at the
        // default level. The || chain stops at the first step that fails.
        if (zipOpenNewFileInZip(z, nombre.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                almacenar ? 0 : Z_DEFLATED, almacenar ? 0 : Z_DEFAULT_COMPRESSION) != ZIP_OK ||
            zipWriteInFileInZip(z, datos.data(), static_cast<unsigned>(datos.size())) != ZIP_OK ||
            zipCloseFileInZip(z) != ZIP_OK)
            throw std::runtime_error("zip write failed: " + nombre);
    }
    // Closing writes the archive's central directory.
    zipClose(z, nullptr);
}
