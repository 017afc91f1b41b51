#pragma once
#include <string>
#include <utility>
#include <vector>

// Writes a zip archive with minizip's zip API: (member name, bytes) in order, deflated unless `almacenar`
// (stored members keep their bytes verbatim, so a test can corrupt them in place).
void escribirZip(const std::string& ruta, const std::vector<std::pair<std::string, std::string>>& miembros,
                 bool almacenar = false);
