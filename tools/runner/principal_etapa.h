#pragma once
// The headless stage runner's command line; the tool's main and the end-to-end tests call it.
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/runner/fuente_etapa.h"

enum SalidaEtapa : int {
    SALIDA_BIEN = 0,
    SALIDA_ARGUMENTOS = 1,
    SALIDA_INICIO = 2,
    SALIDA_INVARIANTE = 3,
    SALIDA_CALIBRACION = 4
};

// args without the program name. The report goes to `salida`, argument and file errors to `errores`.
int ejecutarEtapa(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);

// Shared by the tools' command lines.
// A whole decimal number.
bool leerEntero(const std::string& texto, int& valor);

// A tool's options read one by one; the first bad value leaves its error, naming the option and what it takes.
class CLectorOpciones {
public:
    explicit CLectorOpciones(const std::vector<std::string>& args) : args_(args) {}
    // The next option; false when none is left.
    bool siguiente();
    const std::string& opcion() const { return opcion_; }
    // The current option's value.
    bool valor(std::string& v);
    // A whole number from minimo to maximo.
    bool numero(int& v, int minimo, int maximo);
    // One of the given words.
    bool palabra(std::string& v, std::initializer_list<const char*> admitidas);
    // "KEY=VALUE" of a key the race AI reads, the value of the key's kind.
    bool cambioAjuste(std::pair<std::string, std::string>& cambio);
    const std::string& error() const { return error_; }

private:
    bool fallar(const std::string& texto);

    const std::vector<std::string>& args_;
    size_t i_ = 0;
    std::string opcion_;
    std::string error_;
};

// The tuning file of an install folder can be read; otherwise an error naming what is missing.
bool comprobarAjustes(const std::string& carpeta, const std::string& ajustes, std::string& error);
// A whole file; a folder or a file that cannot be opened gives an error naming it.
bool leerFicheroEntero(const std::string& ruta, std::string& texto, std::string& error);
// The step cap of a stage: twice its length at 36 km/h, an hour more, and a minute per time-trial starter.
int pasosMaximos(PerfilEtapa perfil, int km, int corredores);

// The ranges the tools take.
inline constexpr int SEMILLA_MAXIMA = 1000000000;
inline constexpr int KM_MAXIMO = 1000;
