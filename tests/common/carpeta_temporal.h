#pragma once
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class CarpetaTemporal {
public:
    CarpetaTemporal();
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    // Absolute path, ending in '/'.
    const std::string& ruta() const { return ruta_; }
    std::string operator/(const std::string& relativa) const { return ruta_ + relativa; }

    // Writes a file below the folder, creating the folders on the way.
    void escribir(const std::string& relativa, const std::string& contenido) const;
    std::string leer(const std::string& relativa) const;
    void crearCarpeta(const std::string& relativa) const;

private:
    std::string ruta_;
};
