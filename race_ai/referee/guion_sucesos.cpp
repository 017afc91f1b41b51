/*
 * Parses the events script language and reports what it reads to a COyenteGuion listener, so the
 * race's loader and a checking tool share one parser. leerGuionSucesos reads blocks of "EN TIEMPO
 * t HACER:" or "EN EVENTO NAME HACER:", each followed by action lines up to "FIN". It skips "//"
 * comments and stops at "##" or at the end of the text. comprobarGuionSucesos prepares the text as
 * a race would, runs the parser with CComprobadorGuion to note faults of meaning, and turns the
 * first fault's offset into a line number with lineaDe.
 */
#include "race_ai/referee/guion_sucesos.h"

#include <algorithm>

#include "core/tokenizador.h"

namespace {
constexpr const char* FIN_GUION = "##";
constexpr const char* COMENTARIO = "//";
constexpr const char* PALABRA_EN = "EN";
constexpr const char* PALABRA_TIEMPO = "TIEMPO";
constexpr const char* PALABRA_EVENTO = "EVENTO";
constexpr const char* PALABRA_HACER = "HACER:";
constexpr const char* PALABRA_FIN = "FIN";
constexpr const char* PALABRA_NOLOG = "NOLOG";

constexpr const char* ESPERADO_EN = "\"EN\" (a block begins EN TIEMPO t HACER: or EN EVENTO NAME HACER:)";
constexpr const char* ESPERADO_CLASE = "\"TIEMPO\" or \"EVENTO\"";
constexpr const char* ESPERADO_TIEMPO = "a whole number of AI steps";
constexpr const char* ESPERADO_HACER = "\"HACER:\"";
constexpr const char* ESPERADO_EVENTO = "an event name";
constexpr const char* ESPERADO_ACCION = "an action name or \"FIN\"";
constexpr const char* ERROR_NUL = "a NUL byte (a race stops reading the script there)";
constexpr const char* ERROR_FIN_TEXTO = "the script ends early: expected ";
constexpr const char* ERROR_ESPERADO = "expected ";
// The first and last event types the race posts.
constexpr int PRIMER_EVENTO = 1, ULTIMO_EVENTO = 11;

// "FIN", or one action line: optional "NOLOG", the name and the rest of the line. False on a read error.
bool leerLinea(CTokenizador& t, TLineaSuceso& linea, bool& fin)
{
    // Cleared so that log returns to true for each line.
    linea = {};
    std::string palabra = t.leerIdentificador();
    if (t.hayError())
        return false;
    fin = palabra == PALABRA_FIN;
    if (fin)
        return true;
    // NOLOG is recognised only as the first word of a line, and the action name must follow it.
    if (palabra == PALABRA_NOLOG) {
        linea.log = false;
        palabra = t.leerIdentificador();
        if (t.hayError())
            return false;
    }
    linea.nombre = palabra;
    t.saltarEspacios();
    if (!t.fin())
        linea.parametros = t.leerLinea();
    return !t.hayError();
}

// Faults of sense, noted as the script is read: the first one is the one reported. Timed actions are placed as the
// loader places them: a block later than the last step with actions opens a new step, any other joins that step.
class CComprobadorGuion : public COyenteGuion {
public:
    void bloqueTemporal(int tiempo, int posicion) override
    {
        temporal_ = true;
        tiempo_ = tiempo;
        bloque_ = posicion;
    }
    void bloqueEventual(const std::string& evento, int posicion) override
    {
        temporal_ = false;
        const int tipo = tipoEventoSuceso(evento);
        // Codes 1 to 11 are accepted. Because 0 comes back for an unknown name as well as for
        // "NULO", both are refused alike, and the message lists the eleven valid names.
        if (tipo >= PRIMER_EVENTO && tipo <= ULTIMO_EVENTO)
            return;
        std::string nombres;
        for (int i = PRIMER_EVENTO; i <= ULTIMO_EVENTO; ++i)
            nombres += std::string(i > PRIMER_EVENTO ? ", " : "") + kNombresEventoSuceso[i];
        fallar(posicion, "no AI event is called \"" + evento + "\" (" + nombres + ")");
    }
    void accion(const TLineaSuceso&) override
    {
        // Eventual actions have no time to check.
        if (!temporal_)
            return;
        const std::string tiempo = "time " + std::to_string(tiempo_);
        // Mirrors CGestorSucesos's loader: a time past the last slot opens a new one, and an equal
        // time joins it. The check runs per action, so a timed block with no actions is never
        // flagged, just as the loader creates no slot for it. Example: blocks at 30 then 10 give
        // "time 10 after a block at 30: its actions would run at 30".
        if (tiempo_ > ultimo_)
            ultimo_ = tiempo_;
        else if (ultimo_ == 0)
            fallar(bloque_, tiempo + ": its actions would never run (the first AI step is 1)");
        else if (tiempo_ < ultimo_)
            fallar(bloque_, tiempo + " after a block at " + std::to_string(ultimo_) + ": its actions would run at " +
                                std::to_string(ultimo_) + " (timed blocks go in order of time)");
    }

    int posicion = -1; // of the first fault; -1 none
    std::string error;

private:
    void fallar(int p, const std::string& texto)
    {
        // Only the first fault is kept; later ones are ignored.
        if (posicion >= 0)
            return;
        posicion = p;
        error = texto;
    }
    bool temporal_ = true;
    int tiempo_ = 0;
    int bloque_ = 0;
    int ultimo_ = 0; // the last step with actions; 0 none
};

// The line of a position (from 1), taken at the first character that is not blank from there; at the end of the
// text, the line of the last one that is.
int lineaDe(const std::string& texto, int posicion, bool& alFinal)
{
    auto blanco = [&](size_t i) { return CTokenizador::esBlanco(static_cast<unsigned char>(texto[i])); };
    // Negative positions become 0, and positions beyond the text become its end.
    size_t p = std::min(texto.size(), static_cast<size_t>(std::max(0, posicion)));
    while (p < texto.size() && blanco(p))
        ++p;
    // When only blanks remain, the line given is that of the last non-blank character, so a fault
    // at the end points at text rather than at trailing empty lines.
    alFinal = p >= texto.size();
    while (alFinal && p > 0 && (p == texto.size() || blanco(p)))
        --p;
    // Lines count from 1: one plus the number of newlines before p.
    return 1 + static_cast<int>(std::count(texto.begin(), texto.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
}
} // namespace

int tipoEventoSuceso(const std::string& nombre)
{
    // The index in kNombresEventoSuceso is the code; "NULO" and an unknown name both give 0.
    int i = 0;
    for (const char* n : kNombresEventoSuceso) {
        if (nombre == n)
            return i;
        ++i;
    }
    return 0;
}

bool leerGuionSucesos(CTokenizador& t, COyenteGuion& oyente, TFalloGuion* fallo)
{
    int inicio = 0;
    // inicio is kept current before each token, so a fault points at the token that could not be
    // read.
    auto falla = [&](const char* esperado) {
        if (fallo)
            *fallo = {inicio, esperado};
        return false;
    };
    for (;;) {
        t.saltarBlancos();
        // At "##", reading stops with success, leaving the tokenizer just past it.
        if (t.fin() || t.aceptar(FIN_GUION))
            return true;
        if (t.aceptar(COMENTARIO)) {
            // A "//" comment takes the rest of its line; at the end of the text nothing remains to
            // read.
            t.saltarEspacios();
            if (!t.fin())
                t.leerLinea();
            continue;
        }
        // The block's position is that of its "EN"; the listener receives it and the checker uses
        // it for its faults.
        const int bloque = inicio = t.getPosicion();
        if (t.leerIdentificador() != PALABRA_EN || t.hayError())
            return falla(ESPERADO_EN);
        inicio = t.getPosicion();
        const std::string clase = t.leerIdentificador();
        if (t.hayError() || (clase != PALABRA_TIEMPO && clase != PALABRA_EVENTO))
            return falla(ESPERADO_CLASE);
        inicio = t.getPosicion();
        if (clase == PALABRA_TIEMPO) {
            const int tiempo = t.leerEntero();
            if (t.hayError())
                return falla(ESPERADO_TIEMPO);
            inicio = t.getPosicion();
            if (!t.aceptar(PALABRA_HACER))
                return falla(ESPERADO_HACER);
            // The listener hears of a block only after its header is complete.
            oyente.bloqueTemporal(tiempo, bloque);
        } else {
            const std::string evento = t.leerIdentificador();
            if (t.hayError())
                return falla(ESPERADO_EVENTO);
            inicio = t.getPosicion();
            if (!t.aceptar(PALABRA_HACER))
                return falla(ESPERADO_HACER);
            oyente.bloqueEventual(evento, bloque);
        }
        for (;;) {
            inicio = t.getPosicion();
            TLineaSuceso linea;
            bool fin = false;
            // Anything that cannot be read as an action line or "FIN" fails here and is reported
            // as a missing action or FIN.
            if (!leerLinea(t, linea, fin))
                return falla(ESPERADO_ACCION);
            if (fin)
                break;
            oyente.accion(linea);
        }
    }
}

bool comprobarGuionSucesos(const std::string& texto, int& linea, std::string& error)
{
    // Read as a race reads the file: CR LF as LF, and only up to a NUL byte.
    std::string leido;
    leido.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i)
        if (!(texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n'))
            leido += texto[i];
    // Bytes after the first NUL are dropped, because the race stops reading there.
    const size_t nul = leido.find('\0');
    if (nul != std::string::npos)
        leido.resize(nul);
    CTokenizador t(leido.c_str());
    CComprobadorGuion comprobador;
    TFalloGuion fallo;
    const bool leeBien = leerGuionSucesos(t, comprobador, &fallo);
    bool alFinal = false;
    // A fault of meaning is noted during reading, while a fault of form stops reading, so a noted
    // fault of meaning always lies earlier in the text and is the one reported.
    if (comprobador.posicion >= 0) {
        linea = lineaDe(leido, comprobador.posicion, alFinal);
        error = comprobador.error;
    } else if (!leeBien) {
        linea = lineaDe(leido, fallo.posicion, alFinal);
        error = std::string(alFinal ? ERROR_FIN_TEXTO : ERROR_ESPERADO) + fallo.esperado;
    } else if (nul != std::string::npos && t.fin()) {
        linea = 1 + static_cast<int>(std::count(leido.begin(), leido.end(), '\n'));
        error = ERROR_NUL;
    } else {
        // On success the line is 0.
        linea = 0;
        return true;
    }
    return false;
}
