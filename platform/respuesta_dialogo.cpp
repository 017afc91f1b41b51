/*
 * Parses an answer text into actions using the caller's word table, and plays them on a Dialogo.
 * ejecutarDialogo chooses between this path and the real window. The whole answer is parsed before
 * iniciar is called, so a malformed answer never starts the dialog. Every failure comes back as -1
 * with its reason in the error string.
 */
#include "platform/respuesta_dialogo.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/vista_dialogo.h"

namespace plataforma {

namespace {

std::string_view recortar(std::string_view t)
{
    // Only spaces and tabs are trimmed; newlines stay part of the action.
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

} // namespace

std::optional<std::vector<AccionDialogo>> leerRespuesta(
    std::string_view texto, std::span<const PalabraAccion> palabras, std::string& error)
{
    std::vector<AccionDialogo> acciones;
    size_t inicio = 0;
    // Using <= produces a final piece even after a trailing comma, so both "ok," and an empty text
    // fail with "an empty action". The loop ends once inicio reaches size + 1.
    while (inicio <= texto.size()) {
        size_t fin = texto.find(',', inicio);
        if (fin == std::string_view::npos)
            fin = texto.size();
        const std::string_view accion = recortar(texto.substr(inicio, fin - inicio));
        inicio = fin + 1;
        if (accion.empty()) {
            error = "an empty action";
            return std::nullopt;
        }
        // Only a space separates the word from its number, so "pick-card\t1" is read as one
        // unknown word.
        const size_t espacio = accion.find(' ');
        const std::string_view palabra = accion.substr(0, espacio);
        const std::string_view resto =
            espacio == std::string_view::npos ? std::string_view() : recortar(accion.substr(espacio));
        const PalabraAccion* encontrada = nullptr;
        // There is no break, so when the table repeats a word, its last entry wins.
        for (const PalabraAccion& p : palabras)
            if (palabra == p.palabra)
                encontrada = &p;
        if (encontrada == nullptr) {
            error = "unknown action \"" + std::string(accion) + "\"";
            return std::nullopt;
        }
        // texto keeps the trimmed action so that error messages can quote it.
        AccionDialogo a{encontrada->tipo, encontrada->id, 0, std::string(accion)};
        if (a.tipo == TipoAccion::Elegir) {
            const char* fin_numero = resto.data() + resto.size();
            // from_chars accepts a leading '-' but not '+'. "-1" parses and is then refused by
            // indice < 0, while "+1" and "1 2" fail on ec or on p.
            const auto [p, ec] = std::from_chars(resto.data(), fin_numero, a.indice);
            if (resto.empty() || ec != std::errc() || p != fin_numero || a.indice < 0) {
                error = "\"" + std::string(accion) + "\" needs an entry number from 0, e.g. \"" +
                        std::string(palabra) + " 0\"";
                return std::nullopt;
            }
        } else if (!resto.empty()) {
            error = "\"" + std::string(palabra) + "\" takes no number";
            return std::nullopt;
        }
        acciones.push_back(std::move(a));
    }
    return acciones;
}

int ejecutarRespuesta(Dialogo& dialogo, const std::vector<AccionDialogo>& acciones, std::string& error)
{
    for (const AccionDialogo& a : acciones) {
        // Actions left after the one that ended the dialog are skipped, not reported.
        if (dialogo.terminado())
            break;
        switch (a.tipo) {
        case TipoAccion::Desplegar:
            dialogo.desplegar(a.id);
            break;
        case TipoAccion::Elegir:
            // Only the upper bound needs checking here, because parsing already refused negative
            // numbers.
            if (a.indice >= dialogo.numEntradas(a.id)) {
                error = "\"" + a.texto + "\": the list holds " + std::to_string(dialogo.numEntradas(a.id)) +
                        " entries, counted from 0";
                return -1;
            }
            dialogo.elegir(a.id, a.indice);
            break;
        case TipoAccion::PulsarCasilla:
            dialogo.pulsarCasilla(a.id);
            break;
        case TipoAccion::PulsarBoton:
            dialogo.pulsarBoton(a.id);
            break;
        }
    }
    if (!dialogo.terminado())
        dialogo.cerrar();
    // A procedure that ignores closing leaves nothing more to play.
    return dialogo.terminado() ? dialogo.getResultado() : IDCANCEL;
}

int ejecutarDialogo(Dialogo& dialogo, ParamL parametro, std::span<const PalabraAccion> palabras)
{
    const char* respuesta = std::getenv(kVariableRespuestaConfig);
    // An unset or empty variable means the real window is shown.
    if (respuesta == nullptr || *respuesta == '\0') {
        std::string error;
        const int resultado = mostrarVistaDialogo(dialogo, parametro, error);
        if (resultado == -1)
            std::fprintf(stderr, "The dialog could not be shown: %s\n", error.c_str());
        return resultado;
    }
    std::string error;
    const auto acciones = leerRespuesta(respuesta, palabras, error);
    if (!acciones) {
        std::fprintf(stderr, "%s: %s\n", kVariableRespuestaConfig, error.c_str());
        return -1;
    }
    dialogo.iniciar(parametro);
    const int resultado = ejecutarRespuesta(dialogo, *acciones, error);
    if (resultado == -1)
        std::fprintf(stderr, "%s: %s\n", kVariableRespuestaConfig, error.c_str());
    return resultado;
}

} // namespace plataforma
