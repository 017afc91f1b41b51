#pragma once
// Sectioned key/value text files (GUI definitions, cursor sets, fonts, rider models, course scripts):
//
//   clave = value up to the line end     // comments are blanked first
//   [nombre:tipo] RAW? { pairs and nested sections }
//
// The file keeps one error code that any later query may set; it stays until limpiarError.
#include <deque>
#include <string>
#include <utility>
#include <vector>

class CFichero;

enum ErrorPropiedades {
    ERROR_PROPIEDADES_NINGUNO = 0,
    ERROR_PROPIEDADES_SIN_FICHERO = 1,
    ERROR_PROPIEDADES_SINTAXIS = 2,
    ERROR_PROPIEDADES_SIN_HIJO = 3,
    ERROR_PROPIEDADES_SIN_CLAVE = 4,
    ERROR_PROPIEDADES_TIPO = 5,
    // Sections nested deeper than CFicheroPropiedades::kMaxAnidamiento; posicionError is just after the "[" past the limit.
    ERROR_PROPIEDADES_ANIDAMIENTO = 6,
};

class CNodoPropiedades {
public:
    using IteradorHijos = std::vector<CNodoPropiedades*>::const_iterator;

    CNodoPropiedades(
        CNodoPropiedades* padre, int indice, std::string nombre, std::string tipo, int* error, const char* texto);
    CNodoPropiedades(const CNodoPropiedades&) = delete;
    CNodoPropiedades& operator=(const CNodoPropiedades&) = delete;

    const char* getNombre() const { return nombre_.c_str(); }
    // As written, blanks before the "]" included.
    const char* getTipo() const { return tipo_.c_str(); }
    CNodoPropiedades* getPadre() const { return padre_; }
    int getIndice() const { return indice_; }
    // The span of the body in the file's text, between "{" and "}" (a RAW section is read this way).
    int getInicio() const { return inicio_; }
    int getFin() const { return fin_; }
    const char* getTextoFichero() const { return texto_; }

    IteradorHijos primerHijo() const { return hijos_.begin(); }
    IteradorHijos finHijos() const { return hijos_.end(); }
    const std::vector<CNodoPropiedades*>& hijos() const { return hijos_; }
    int getNumHijos() const { return static_cast<int>(hijos_.size()); }
    // Names and keys are compared exactly; the first in file order wins.
    bool tieneHijo(const char* nombre) const;
    // Null and error 3 when there is none.
    CNodoPropiedades* getHijo(const char* nombre) const;

    const std::vector<std::pair<std::string, std::string>>& getPares() const { return pares_; }
    bool tieneClave(const char* clave) const;
    // Owned by the file; null and error 4 when the key is missing.
    const char* getTexto(const char* clave) const;
    // Copies the value, cut to fit tamano with its NUL; false and error 4 when the key is missing.
    bool getTexto(const char* clave, char* buffer, int tamano) const;
    // Missing key: 0 and error 4; not a number: 0 and error 5. Characters after the number are ignored.
    int getEntero(const char* clave) const;
    float getReal(const char* clave) const;
    // "true" or "false" after blanks, with case; anything else is false and error 5.
    bool getBool(const char* clave) const;
    // Store the value; true only while the file's error code is 0.
    bool getEntero(const char* clave, int* valor) const;
    bool getReal(const char* clave, float* valor) const;

private:
    friend class CAnalizadorPropiedades;
    friend class CFicheroPropiedades;
    const std::string* buscar(const char* clave) const;
    // A fresh tokenizer over the value; a failed read is error 5.
    template <typename T, typename Lector>
    T leerNumero(const char* clave, Lector lector) const;

    CNodoPropiedades* padre_;
    int indice_;
    std::string nombre_;
    std::string tipo_;
    int inicio_ = 0;
    int fin_ = 0;
    std::vector<CNodoPropiedades*> hijos_;
    std::vector<std::pair<std::string, std::string>> pares_;
    int* error_;
    const char* texto_;
};

class CFicheroPropiedades {
public:
    // Deepest nesting of sections read; a deeper one stops the parse with error 6.
    static constexpr int kMaxAnidamiento = 64;

    // Reads the whole file from its start and parses it; f is not closed. A null f gives error 1.
    explicit CFicheroPropiedades(CFichero* f);
    ~CFicheroPropiedades();
    CFicheroPropiedades(const CFicheroPropiedades&) = delete;
    CFicheroPropiedades& operator=(const CFicheroPropiedades&) = delete;

    // The root "raiz"; its pairs are the top-level pairs. Never null.
    CNodoPropiedades* getRaiz() const { return raiz_; }
    bool hayError() const { return error_ != 0; }
    int getError() const { return error_; }
    // Where parsing stopped on a syntax error or a nesting too deep; -1 otherwise.
    int getPosicionError() const { return posicionError_; }
    void limpiarError() { error_ = 0; }

private:
    friend class CAnalizadorPropiedades;
    CNodoPropiedades* crearNodo(CNodoPropiedades* padre, std::string nombre, std::string tipo);

    char* texto_ = nullptr;
    int error_ = 0;
    int posicionError_ = -1;
    // Stable addresses; children point into it.
    std::deque<CNodoPropiedades> nodos_;
    CNodoPropiedades* raiz_ = nullptr;
};
