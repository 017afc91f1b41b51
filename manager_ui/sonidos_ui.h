#pragma once
// The interface sounds of the manager screens, read once from "scripts/manager/Sonidos.sb": a "SONIDOS" list of
// [name sample] pairs. Buttons and lists take their sounds from here by name.
#include <string>
#include <vector>

class CSonido;

class CTablaSonidosUI {
public:
    // Names keep at most this many characters.
    static constexpr int kMaxNombre = 15;

    CTablaSonidosUI() = default;
    ~CTablaSonidosUI() { vaciar(); }
    CTablaSonidosUI(const CTablaSonidosUI&) = delete;
    CTablaSonidosUI& operator=(const CTablaSonidosUI&) = delete;

    // False when the file cannot be read or has no "SONIDOS"; the table is then as it was. Without a sound
    // system every entry is silent (no sound).
    bool cargar(const char* ruta);
    // The sound of the first entry of exactly that name (letter case counts); null when none has it.
    CSonido* buscar(const char* nombre) const;
    // Gives back every sound and empties the table.
    void vaciar();

    int numEntradas() const { return static_cast<int>(entradas_.size()); }
    const std::string& getNombre(int i) const { return entradas_[static_cast<std::size_t>(i)].nombre; }

private:
    struct Entrada {
        std::string nombre;
        CSonido* sonido = nullptr; // one reference of its own
    };
    std::vector<Entrada> entradas_;
};
