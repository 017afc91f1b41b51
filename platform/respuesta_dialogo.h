#pragma once
// Running a modal dialog: in its window, or, when RODALIA_CONFIG_ANSWER is set, without showing anything by
// playing the player's actions that the variable lists, in order, separated by commas:
//   RODALIA_CONFIG_ANSWER="open-cards,pick-card 1,toggle-mouse,ok"
// The words are the dialog's own (a table from its owner); "pick-... N" chooses the list's entry N, counted from 0.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogo.h"

namespace plataforma {

inline constexpr const char* kVariableRespuestaConfig = "RODALIA_CONFIG_ANSWER";

enum class TipoAccion { Desplegar, Elegir, PulsarCasilla, PulsarBoton };

// One word of the answer: "open-cards" opens the list of id 1001.
struct PalabraAccion {
    const char* palabra;
    TipoAccion tipo;
    int id;
};

struct AccionDialogo {
    TipoAccion tipo = TipoAccion::PulsarBoton;
    int id = 0;
    int indice = 0; // Elegir only
    std::string texto; // as written, for reports
};

// The actions of an answer text, or nullopt with the reason in error (an unknown word, a missing or bad entry
// number, an empty action).
std::optional<std::vector<AccionDialogo>> leerRespuesta(
    std::string_view texto, std::span<const PalabraAccion> palabras, std::string& error);

// Plays the actions on a dialog already initialised until one ends it. Answers that run out first close the
// dialog, as the player closing its window would. An entry number the list does not hold stops the run with
// -1 and the reason in error.
int ejecutarRespuesta(Dialogo& dialogo, const std::vector<AccionDialogo>& acciones, std::string& error);

// Runs the dialog to its end and returns its result: through the answer variable when it is set, else in a
// small window centred on the screen. -1 when the dialog could not run (a malformed answer, no display); the
// reason then goes to standard error.
int ejecutarDialogo(Dialogo& dialogo, ParamL parametro, std::span<const PalabraAccion> palabras);

} // namespace plataforma
