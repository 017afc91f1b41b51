/*
 * Each typed read goes through empezarLectura, which answers at once while the error is set, sets
 * the error at the end of the text, skips blanks if asked and records inicioToken_; the read then
 * consumes characters and, on failure, leaves the position where it stopped and sets the error, so
 * that recuperar can go back to inicioToken_. aceptar is the exception: a mismatch restores the
 * position itself and never touches the error. Blanking comments needs the text to have come in as
 * writable. CTokenizadorFichero reads a whole file into a buffer it owns, drops each CR that
 * precedes an LF and scans the result.
 */
#include "core/tokenizador.h"

#include "platform/ficheros.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

bool esCaracterIdentificador(unsigned char c)
{
    return CTokenizador::esLetra(c) || CTokenizador::esDigito(c) || c == '_';
}

bool esFinLinea(unsigned char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

bool CTokenizador::esBlanco(unsigned char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == 8;
}

bool CTokenizador::esLetra(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 241 || c == 209;
}

CTokenizador::CTokenizador() = default;

CTokenizador::CTokenizador(char* texto, bool saltarBlancos)
{
    fijarTexto(texto, texto, saltarBlancos);
}

CTokenizador::CTokenizador(const char* texto, bool saltarBlancos)
{
    fijarTexto(texto, nullptr, saltarBlancos);
}

void CTokenizador::setTexto(char* texto)
{
    fijarTexto(texto, texto, true);
}

void CTokenizador::setTexto(const char* texto)
{
    fijarTexto(texto, nullptr, true);
}

void CTokenizador::fijarTexto(const char* texto, char* escribible, bool saltarBlancos)
{
    // A null text becomes the empty string, so the first read finds the end and sets the error
    // instead of reading through null.
    texto_ = texto ? texto : "";
    escribible_ = escribible;
    longitud_ = static_cast<int>(std::strlen(texto_));
    posicion_ = 0;
    inicioToken_ = 0;
    // The field starts with the error set, so a scanner built with no text fails every read until
    // this clears it.
    error_ = false;
    saltarBlancos_ = saltarBlancos;
}

void CTokenizador::saltarBlancos()
{
    if (error_)
        return;
    while (posicion_ < longitud_ && esBlanco(caracter(posicion_)))
        ++posicion_;
}

void CTokenizador::saltarEspacios()
{
    if (error_)
        return;
    // Stops before CR or LF, so the line end is left for the caller.
    while (posicion_ < longitud_ && esBlanco(caracter(posicion_)) && !esFinLinea(caracter(posicion_)))
        ++posicion_;
}

void CTokenizador::quitarComentarios(const char* marca)
{
    if (!escribible_ || !marca || !*marca)
        return;
    const int largo = static_cast<int>(std::strlen(marca));
    // Stops once fewer than largo bytes remain, so memcmp never reads past the text; longitud_
    // stays right because each byte is replaced by one space.
    for (int i = 0; longitud_ - i >= largo;) {
        if (std::memcmp(escribible_ + i, marca, largo) != 0) {
            ++i;
            continue;
        }
        // Blanking runs to the line end, so a second mark later on the same line is blanked with
        // it; the loop then resumes at the CR or LF.
        while (i < longitud_ && !esFinLinea(caracter(i)))
            escribible_[i++] = ' ';
    }
}

bool CTokenizador::empezarLectura(bool conBlancos)
{
    if (error_)
        return false;
    if (fin()) {
        // A later recuperar must not move back to an older token.
        inicioToken_ = posicion_;
        error_ = true;
        return false;
    }
    // leerLinea and leerHasta pass false and keep leading blanks.
    if (conBlancos && saltarBlancos_)
        saltarBlancos();
    inicioToken_ = posicion_;
    return true;
}

std::string CTokenizador::leerMientras(bool (*admitido)(unsigned char), bool (*inicial)(unsigned char))
{
    if (!empezarLectura())
        return {};
    // The text may hold only blanks: "  " passes empezarLectura, reaches the end while skipping
    // and fails here.
    if (fin() || !inicial(caracter(posicion_))) {
        error_ = true;
        return {};
    }
    while (posicion_ < longitud_ && admitido(caracter(posicion_)))
        ++posicion_;
    return std::string(texto_ + inicioToken_, posicion_ - inicioToken_);
}

std::string CTokenizador::leerPalabra()
{
    return leerMientras(esLetra, esLetra);
}

std::string CTokenizador::leerIdentificador()
{
    // A first '_' or digit fails: "_x" and "1a" are no identifiers.
    return leerMientras(esCaracterIdentificador, esLetra);
}

std::string CTokenizador::leerNombre()
{
    return leerMientras(esCaracterIdentificador, esCaracterIdentificador);
}

// A '-' counts only when a digit follows at once: "- 1" is no number. False when no digit starts the number.
bool CTokenizador::empezarNumero(int& signo)
{
    signo = 1;
    if (!empezarLectura())
        return false;
    // inicioToken_ stays on the '-', so recuperar goes back before the sign.
    if (caracter(posicion_) == '-' && posicion_ + 1 < longitud_ && esDigito(caracter(posicion_ + 1))) {
        ++posicion_;
        signo = -1;
    }
    if (fin() || !esDigito(caracter(posicion_))) {
        error_ = true;
        return false;
    }
    return true;
}

int CTokenizador::leerEntero()
{
    int signo;
    if (!empezarNumero(signo))
        return 0;
    // Saturates where the runtime's conversion would overflow.
    long long valor = 0;
    // Clamping every step keeps valor * 10 + 9 inside long long. "99999999999" gives INT_MAX, and
    // with '-' it gives -INT_MAX, so "-2147483648" reads as -2147483647.
    while (posicion_ < longitud_ && esDigito(caracter(posicion_))) {
        valor = valor * 10 + (caracter(posicion_) - '0');
        if (valor > INT_MAX)
            valor = INT_MAX;
        ++posicion_;
    }
    return signo * static_cast<int>(valor);
}

double CTokenizador::leerReal()
{
    int signo;
    if (!empezarNumero(signo))
        return 0.0;
    // From past the sign: the text given to from_chars holds only digits and at most one point,
    // and signo restores the sign.
    const int inicio = posicion_;
    bool punto = false;
    while (posicion_ < longitud_) {
        const unsigned char c = caracter(posicion_);
        if (c == '.') {
            // "1.2.3": the error stands on the second point.
            if (punto) {
                error_ = true;
                return 0.0;
            }
            punto = true;
        } else if (!esDigito(c)) {
            break;
        }
        ++posicion_;
    }
    double valor = 0.0;
    std::from_chars(texto_ + inicio, texto_ + posicion_, valor);
    return signo * valor;
}

std::string CTokenizador::leerLinea()
{
    if (!empezarLectura(false))
        return {};
    while (posicion_ < longitud_ && !esFinLinea(caracter(posicion_)))
        ++posicion_;
    // The whole run of CR and LF is consumed, blank lines too: "a\n\nb" reads as "a", then "b".
    std::string linea(texto_ + inicioToken_, posicion_ - inicioToken_);
    while (posicion_ < longitud_ && esFinLinea(caracter(posicion_)))
        ++posicion_;
    return linea;
}

std::string CTokenizador::leerHasta(char delimitador)
{
    if (!empezarLectura(false))
        return {};
    // The delimiter is not consumed, so a second leerHasta with the same delimiter returns the
    // empty text; with '\0' it reads to the end.
    while (posicion_ < longitud_ && texto_[posicion_] != delimitador)
        ++posicion_;
    return std::string(texto_ + inicioToken_, posicion_ - inicioToken_);
}

bool CTokenizador::aceptar(const char* literal)
{
    if (error_ || !literal)
        return false;
    // Set before the blanks are skipped, so a mismatch puts the position back before them. At the
    // end of the text it answers false without setting the error, unlike the reads.
    inicioToken_ = posicion_;
    if (fin())
        return false;
    if (saltarBlancos_)
        saltarBlancos();
    const int largo = static_cast<int>(std::strlen(literal));
    // An empty literal always matches, consuming only the blanks.
    if (longitud_ - posicion_ >= largo && std::memcmp(texto_ + posicion_, literal, largo) == 0) {
        posicion_ += largo;
        return true;
    }
    posicion_ = inicioToken_;
    return false;
}

bool CTokenizador::aceptarCaracter(char c)
{
    const char literal[2] = {c, '\0'};
    // c is tested first because a NUL would make an empty literal, which always matches.
    return c != '\0' && aceptar(literal);
}

void CTokenizador::recuperar()
{
    if (!error_)
        return;
    posicion_ = inicioToken_;
    error_ = false;
}

CTokenizadorFichero::CTokenizadorFichero(const char* ruta)
{
    std::FILE* f = ruta ? plataforma::abrirFicheroC(ruta, "r") : nullptr;
    if (!f)
        return;
    // The size comes from seeking to the end; a failed seek or ftell closes the file and leaves
    // cargado false.
    long tamano = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        tamano = std::ftell(f);
    if (tamano < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return;
    }
    // One byte more for the NUL that ends the text.
    contenido_ = new char[static_cast<size_t>(tamano) + 1];
    const size_t leidos = std::fread(contenido_, 1, static_cast<size_t>(tamano), f);
    std::fclose(f);
    // Text mode as the files were written for: CR LF reads as LF, so positions count one byte per line end.
    size_t n = 0;
    // Compacted in place, which works because n never passes i. Only a CR directly before an LF
    // goes: "a\r\nb" becomes "a\nb", while a lone CR stays.
    for (size_t i = 0; i < leidos; ++i) {
        if (!(contenido_[i] == '\r' && i + 1 < leidos && contenido_[i + 1] == '\n'))
            contenido_[n++] = contenido_[i];
    }
    contenido_[n] = '\0';
    // The char* overload marks the buffer writable, so quitarComentarios can blank it; blanks are
    // skipped.
    setTexto(contenido_);
    cargado_ = true;
}

CTokenizadorFichero::~CTokenizadorFichero()
{
    delete[] contenido_;
}
