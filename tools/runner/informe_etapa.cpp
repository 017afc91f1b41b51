/*
 * Writes a stage report either as aligned text or as JSON, and both writers walk the same sections
 * in the same order. First come the counts and any broken invariant, then classifications with
 * their arrivals, groups, events, riders, messages and reports. Commentary, empty-group figures
 * and step cost come last, and each appears only when present or asked for. Times are held in
 * milliseconds and shown as h:mm:ss.d, and event and classification kinds become names through
 * tables, with "?" outside them. A race that never started gets only its reports in text, while
 * the JSON still writes every section.
 */
#include "tools/runner/informe_etapa.h"

#include <iterator>
#include <string>

#include "race_ai/referee/gestor_sucesos.h"
#include "race_ai/spine/tipos_carrera.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/texto.h"

namespace {
// nombreClasificacion reads this table for kinds 0 up to EV_MFIN, so the table's length and that
// kind's value must stay in step.
constexpr const char* kNombresClasificacion[] = {
    "NONE", "CLIMB HC", "CLIMB 1", "CLIMB 2", "CLIMB 3", "CLIMB 4", "INTERMEDIATE SPRINT", "FINISH"};

// h:mm:ss.d of a time in ms; a negative time is unknown.
std::string hora(int ms)
{
    if (ms < 0)
        return "-";
    // Works in tenths of a second, truncated. For example, 3723456 ms gives 37234 tenths: 1 hour
    // (37234 / 36000), 2 minutes (62 % 60), 3 seconds (3723 % 60) and 4 tenths, so 1:02:03.4.
    // Hours are not wrapped.
    const int d = ms / 100;
    return textoFormato("%d:%02d:%02d.%d", d / 36000, d / 600 % 60, d / 10 % 60, d % 10);
}

const char* nombreEvento(int tipo)
{
    // The index is bounded by the table's own size, so any kind the table lacks prints as "?".
    return tipo >= 0 && tipo < static_cast<int>(std::size(kNombresEventoSuceso)) ? kNombresEventoSuceso[tipo] : "?";
}

std::string json(const std::string& t)
{
    std::string s = "\"";
    for (unsigned char c : t) {
        if (c == '"' || c == '\\')
            s += '\\', s += static_cast<char>(c);
        else if (c == '\n')
            s += "\\n";
        else if (c < 0x20)
            s += textoFormato("\\u%04x", c);
        else if (c >= 0x80)
            s += textoFormato("\\u%04x", c); // texts are Windows-1252 bytes; Latin-1 code points fit them
        else
            s += static_cast<char>(c);
    }
    return s + "\"";
}
} // namespace

const char* nombreClasificacion(int tipo)
{
    // Negative kinds and kinds above EV_MFIN give "?" instead of indexing the table.
    return tipo >= 0 && tipo <= EV_MFIN ? kNombresClasificacion[tipo] : "?";
}

void escribirTexto(const TInformeEtapa& r, std::ostream& os, bool tiempos, bool vacios)
{
    // Without a start, none of the counts or sections are written; only the reports are.
    if (!r.iniciada) {
        os << "THE RACE COULD NOT START\n";
        for (const std::string& t : r.informes)
            os << t << "\n";
        return;
    }
    os << "STEPS " << r.pasos << (r.terminada ? " FINISHED" : " NOT FINISHED") << "\n";
    os << "FIELD " << r.campo << " ARRIVED " << r.llegados << " ABANDONED " << r.abandonos << " RACING "
       << r.enCarrera << "\n";
    // A negative step means no invariant was broken.
    if (r.pasoViolacion >= 0)
        os << "INVARIANT BROKEN AT STEP " << r.pasoViolacion << ": " << r.violacion << "\n";
    for (const TMetaInforme& m : r.metas) {
        // Places are held from 0 and printed from 1. An unknown time or gap prints as "-", so an
        // unknown gap shows as "+-".
        os << "\nCLASSIFICATION " << m.indice << " " << nombreClasificacion(m.tipo) << " POINT " << m.punto << "\n";
        for (const TLlegadaInforme& l : m.llegadas)
            os << textoFormato("%4d %5d %-24s %-16s %s +%s\n", l.puesto + 1, l.idCiclista, l.nombre.c_str(),
                l.equipo.c_str(), hora(l.tiempo).c_str(), hora(l.diferencia).c_str());
    }
    os << "\nGROUPS " << r.grupos.size() << "\n";
    for (const TGrupoInforme& g : r.grupos) {
        os << "GROUP " << g.numero << " POINT " << g.punto << " RIDERS " << g.ciclistas.size() << ":";
        for (int c : g.ciclistas)
            os << " " << c;
        os << "\n";
    }
    os << "\nEVENTS " << r.eventos.size() << "\n";
    for (const TEventoInforme& e : r.eventos)
        os << e.paso << " " << nombreEvento(e.tipo) << "\n";
    os << "\nRIDERS " << r.ciclistas.size() << "\n";
    for (const TCiclistaInforme& c : r.ciclistas)
        os << textoFormato("%5d %-24s %-16s ROLE %d %s ENERGY %d FORM %d\n", c.id, c.nombre.c_str(), c.equipo.c_str(),
            c.rol, c.terminado ? "ARRIVED" : "NOT ARRIVED", c.energia, c.forma);
    os << "\nMESSAGES " << r.mensajes.size() << "\n";
    for (const TMensajeInforme& m : r.mensajes)
        os << hora(m.tiempo) << " [" << m.tipo << "] " << m.texto << "\n";
    os << "\nREPORTS " << r.informes.size() << "\n";
    for (const std::string& t : r.informes)
        os << t << "\n";
    // A negative count means the commentary was not checked, and the whole section is left out.
    if (r.comentariosRevisados >= 0) {
        os << "\nCOMMENTARY READ " << r.comentariosRevisados << " CONTRADICTED " << r.contradicciones.size()
           << " UNREAD " << r.comentariosSinLeer.size() << "\n";
        for (const std::string& t : r.contradicciones)
            os << "CONTRADICTED " << t << "\n";
        for (const std::string& t : r.comentariosSinLeer)
            os << "UNREAD " << t << "\n";
    }
    if (vacios)
        os << "\nEMPTY GROUPS STEPS " << r.gruposVacios.pasos << " MOST AT ONCE " << r.gruposVacios.maximo
           << " LONGEST " << r.gruposVacios.masLargo << " STEPS\n";
    // The step cost is kept last and optional because it changes between runs of one seed.
    if (tiempos)
        os << "\nMEAN STEP COST " << textoFormato("%.1f", r.microsegundosPaso) << " us\n";
}

void escribirJson(const TInformeEtapa& r, std::ostream& os, bool tiempos, bool vacios)
{
    // Writes one JSON array, calling the given writer for each element with commas only between
    // elements; an empty vector gives [].
    auto lista = [&os](const auto& v, auto escribir) {
        os << "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i)
                os << ",";
            escribir(v[i]);
        }
        os << "]";
    };
    // The object opens here, and every later key begins with its own comma, so optional sections
    // can be left out without leaving a stray comma.
    os << "{\"started\":" << (r.iniciada ? "true" : "false") << ",\"finished\":" << (r.terminada ? "true" : "false")
       << ",\"steps\":" << r.pasos << ",\"field\":" << r.campo << ",\"arrived\":" << r.llegados
       << ",\"abandoned\":" << r.abandonos << ",\"racing\":" << r.enCarrera;
    if (r.pasoViolacion >= 0)
        os << ",\"invariant_broken\":{\"step\":" << r.pasoViolacion << ",\"text\":" << json(r.violacion) << "}";
    os << ",\n\"classifications\":";
    lista(r.metas, [&](const TMetaInforme& m) {
        os << "\n{\"index\":" << m.indice << ",\"kind\":" << json(nombreClasificacion(m.tipo))
           << ",\"point\":" << m.punto << ",\"arrivals\":";
        lista(m.llegadas, [&](const TLlegadaInforme& l) {
            // Places are shifted to count from 1 as in the text. Times stay raw milliseconds, so
            // unknown ones appear as negative numbers rather than "-". team_id appears only in the
            // JSON.
            os << "\n{\"place\":" << l.puesto + 1 << ",\"id\":" << l.idCiclista << ",\"name\":" << json(l.nombre)
               << ",\"team\":" << json(l.equipo) << ",\"team_id\":" << l.idEquipo << ",\"time_ms\":" << l.tiempo
               << ",\"gap_ms\":" << l.diferencia << "}";
        });
        os << "}";
    });
    os << ",\n\"groups\":";
    lista(r.grupos, [&](const TGrupoInforme& g) {
        os << "\n{\"number\":" << g.numero << ",\"point\":" << g.punto << ",\"riders\":";
        lista(g.ciclistas, [&](int c) { os << c; });
        os << "}";
    });
    os << ",\n\"events\":";
    lista(r.eventos, [&](const TEventoInforme& e) {
        os << "\n{\"step\":" << e.paso << ",\"type\":" << json(nombreEvento(e.tipo)) << "}";
    });
    os << ",\n\"riders\":";
    lista(r.ciclistas, [&](const TCiclistaInforme& c) {
        os << "\n{\"id\":" << c.id << ",\"name\":" << json(c.nombre) << ",\"team\":" << json(c.equipo)
           << ",\"role\":" << c.rol << ",\"arrived\":" << (c.terminado ? "true" : "false")
           << ",\"energy\":" << c.energia << ",\"form\":" << c.forma << "}";
    });
    os << ",\n\"messages\":";
    lista(r.mensajes, [&](const TMensajeInforme& m) {
        os << "\n{\"time_ms\":" << m.tiempo << ",\"type\":" << m.tipo << ",\"text\":" << json(m.texto) << "}";
    });
    os << ",\n\"reports\":";
    lista(r.informes, [&](const std::string& t) { os << "\n" << json(t); });
    // The commentary object follows the same rule as the text: it is written only when the count
    // is not negative.
    if (r.comentariosRevisados >= 0) {
        os << ",\n\"commentary\":{\"read\":" << r.comentariosRevisados << ",\"contradicted\":";
        lista(r.contradicciones, [&](const std::string& t) { os << "\n" << json(t); });
        os << ",\"unread\":";
        lista(r.comentariosSinLeer, [&](const std::string& t) { os << "\n" << json(t); });
        os << "}";
    }
    if (vacios)
        os << ",\n\"empty_groups\":{\"steps\":" << r.gruposVacios.pasos << ",\"most_at_once\":" << r.gruposVacios.maximo
           << ",\"longest_steps\":" << r.gruposVacios.masLargo << "}";
    if (tiempos)
        os << ",\n\"step_us\":" << textoFormato("%.1f", r.microsegundosPaso);
    os << "}\n";
}
