#pragma once
// A file held in memory, for readers and writers tested on exact bytes without the disk: reads come from `datos`,
// writes append to it until `capacidad` bytes (a full disk) and then fall short.
#include "core/fichero.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

class CFicheroMemoria : public CFichero {
public:
    CFicheroMemoria() = default;
    explicit CFicheroMemoria(std::string bytes) : datos(std::move(bytes)) {}
    CFicheroMemoria(const void* bytes, std::size_t n) : datos(static_cast<const char*>(bytes), n) {}

    void cerrar() override {}
    unsigned leer(void* buffer, unsigned n) override
    {
        if (!buffer || posicion >= datos.size())
            return 0;
        const std::size_t k = std::min<std::size_t>(n, datos.size() - posicion);
        std::memcpy(buffer, datos.data() + posicion, k);
        posicion += k;
        return static_cast<unsigned>(k);
    }
    unsigned escribir(const void* buffer, unsigned n) override
    {
        if (!buffer)
            return 0;
        if (posicion > datos.size())
            datos.resize(posicion);
        const std::size_t libre = capacidad > datos.size() ? capacidad - datos.size() : 0;
        const std::size_t k = std::min<std::size_t>(n, libre);
        datos.replace(posicion, std::min(k, datos.size() - posicion), static_cast<const char*>(buffer), k);
        posicion += k;
        return static_cast<unsigned>(k);
    }
    // Like a disk file: any position at or after 0 is taken, even past the end.
    bool posicionar(int origen, long desplazamiento) override
    {
        const long base = origen == 1 ? static_cast<long>(posicion) : origen == 2 ? static_cast<long>(datos.size()) : 0;
        if (base + desplazamiento < 0)
            return false;
        posicion = static_cast<std::size_t>(base + desplazamiento);
        return true;
    }
    unsigned getPosicion() override { return static_cast<unsigned>(posicion); }
    bool fin() override { return posicion >= datos.size(); }

    std::string datos;
    std::size_t posicion = 0;
    std::size_t capacidad = std::numeric_limits<std::size_t>::max();
};
