#pragma once
// The small scanner under the line-oriented text formats. It works in place over one NUL-terminated text, reads one
// token per call and reports a failed read through a sticky error flag, so that a parser can try another form and
// go back (recuperar).
#include <string>

class CTokenizador {
public:
    // No text: every read fails until setTexto.
    CTokenizador();
    // A writable text: quitarComentarios may blank parts of it. The text is not owned.
    explicit CTokenizador(char* texto, bool saltarBlancos = true);
    // A read-only text: quitarComentarios leaves it alone.
    explicit CTokenizador(const char* texto, bool saltarBlancos = true);
    virtual ~CTokenizador() = default;
    CTokenizador(const CTokenizador&) = delete;
    CTokenizador& operator=(const CTokenizador&) = delete;

    void setTexto(char* texto);
    void setTexto(const char* texto);

    // Skips blanks from the position; nothing while the error is set.
    void saltarBlancos();
    // Skips only the blanks that stay on the line (space, TAB, backspace).
    void saltarEspacios();
    bool fin() const { return posicion_ >= longitud_; }
    int getPosicion() const { return posicion_; }
    // Where the last read started: after its blanks for the typed reads, before them for aceptar.
    int getInicioToken() const { return inicioToken_; }

    // Overwrites with spaces every occurrence of marca and the rest of its line (not the CR or LF).
    void quitarComentarios(const char* marca);

    // Reads. While the error is set each answers at once with the empty text, 0 or false; at the end of the text
    // each sets the error.
    std::string leerPalabra();
    std::string leerIdentificador();
    // Letters, digits and '_' in any order ("1_KILOMETRO", "7").
    std::string leerNombre();
    int leerEntero();
    double leerReal();
    // No blank skipping: up to the next CR or LF, then past the whole run of CR and LF.
    std::string leerLinea();
    // No blank skipping: up to, not including, the delimiter or the end of the text.
    std::string leerHasta(char delimitador);
    // On a mismatch the position goes back and the error stays as it was.
    bool aceptar(const char* literal);
    bool aceptarCaracter(char c);

    bool hayError() const { return error_; }
    // When the error is set: back to the start of the failed read, error cleared.
    void recuperar();
    void retroceder() { posicion_ = inicioToken_; }

    static bool esBlanco(unsigned char c);
    // a-z, A-Z and the n with tilde in both cases (241, 209).
    static bool esLetra(unsigned char c);
    static bool esDigito(unsigned char c) { return c >= '0' && c <= '9'; }

private:
    unsigned char caracter(int i) const { return static_cast<unsigned char>(texto_[i]); }
    // The start of every read: false when it must end at once (error set, or set now at the end of the text).
    bool empezarLectura(bool conBlancos = true);
    void fijarTexto(const char* texto, char* escribible, bool saltarBlancos);
    std::string leerMientras(bool (*admitido)(unsigned char), bool (*inicial)(unsigned char));
    bool empezarNumero(int& signo);

    const char* texto_ = nullptr;
    char* escribible_ = nullptr;
    int posicion_ = 0;
    int longitud_ = 0;
    bool saltarBlancos_ = true;
    bool error_ = true;
    int inicioToken_ = 0;
};

// The same scanner over a whole file, read with the runtime's buffered text functions (a plain path, not through
// the file layer).
class CTokenizadorFichero : public CTokenizador {
public:
    explicit CTokenizadorFichero(const char* ruta);
    ~CTokenizadorFichero() override;
    bool cargado() const { return cargado_; }

private:
    char* contenido_ = nullptr;
    bool cargado_ = false;
};
