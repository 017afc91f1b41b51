#pragma once
// Scripted race events. On this spine the manager exists and is never active.
#include <string>

class CInitFile;

class CGestorSucesos {
public:
    CGestorSucesos(const CInitFile* fichero, std::string directorio, int valor)
        : fichero_(fichero), directorio_(std::move(directorio)), valor_(valor)
    {
    }
    bool activo() const { return false; }
    void tick() {}

private:
    const CInitFile* fichero_;
    std::string directorio_;
    int valor_;
};
