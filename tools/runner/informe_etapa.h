#pragma once
// A headless stage's report, readable or as JSON. The mean cost of a step varies from run to run: it is written
// only when asked for, so that one seed gives one report byte for byte.
#include <ostream>

struct TInformeEtapa;

// `vacios`: also how many steps left a group without riders in the race AI's group list.
void escribirTexto(const TInformeEtapa& informe, std::ostream& os, bool tiempos, bool vacios = false);
void escribirJson(const TInformeEtapa& informe, std::ostream& os, bool tiempos, bool vacios = false);
// "FINISH", "INTERMEDIATE SPRINT", "CLIMB 1" ...; "?" out of range.
const char* nombreClasificacion(int tipoEventoRecorrido);
