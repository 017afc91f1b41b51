#include "tools/runner/informe_etapa.h"

#include <iterator>
#include <string>

#include "race_ai/referee/gestor_sucesos.h"
#include "race_ai/spine/tipos_carrera.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/texto.h"

namespace {
constexpr const char* kNombresClasificacion[] = {
    "NINGUNA", "PUERTO ESPECIAL", "PUERTO 1", "PUERTO 2", "PUERTO 3", "PUERTO 4", "META VOLANTE", "META"};

// h:mm:ss.d of a time in ms; a negative time is unknown.
std::string hora(int ms)
{
    if (ms < 0)
        return "-";
    const int d = ms / 100;
    return textoFormato("%d:%02d:%02d.%d", d / 36000, d / 600 % 60, d / 10 % 60, d % 10);
}

const char* nombreEvento(int tipo)
{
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
    return tipo >= 0 && tipo <= EV_MFIN ? kNombresClasificacion[tipo] : "?";
}

void escribirTexto(const TInformeEtapa& r, std::ostream& os, bool tiempos)
{
    if (!r.iniciada) {
        os << "LA CARRERA NO SE PUDO INICIAR\n";
        for (const std::string& t : r.informes)
            os << t << "\n";
        return;
    }
    os << "PASOS " << r.pasos << (r.terminada ? " TERMINADA" : " SIN TERMINAR") << "\n";
    os << "CAMPO " << r.campo << " LLEGADOS " << r.llegados << " ABANDONOS " << r.abandonos << " EN CARRERA "
       << r.enCarrera << "\n";
    if (r.pasoViolacion >= 0)
        os << "INVARIANTE VIOLADO EN EL PASO " << r.pasoViolacion << ": " << r.violacion << "\n";
    for (const TMetaInforme& m : r.metas) {
        os << "\nCLASIFICACION " << m.indice << " " << nombreClasificacion(m.tipo) << " PUNTO " << m.punto << "\n";
        for (const TLlegadaInforme& l : m.llegadas)
            os << textoFormato("%4d %5d %-24s %-16s %s +%s\n", l.puesto + 1, l.idCiclista, l.nombre.c_str(),
                l.equipo.c_str(), hora(l.tiempo).c_str(), hora(l.diferencia).c_str());
    }
    os << "\nGRUPOS " << r.grupos.size() << "\n";
    for (const TGrupoInforme& g : r.grupos) {
        os << "GRUPO " << g.numero << " PUNTO " << g.punto << " CICLISTAS " << g.ciclistas.size() << ":";
        for (int c : g.ciclistas)
            os << " " << c;
        os << "\n";
    }
    os << "\nEVENTOS " << r.eventos.size() << "\n";
    for (const TEventoInforme& e : r.eventos)
        os << e.paso << " " << nombreEvento(e.tipo) << "\n";
    os << "\nCICLISTAS " << r.ciclistas.size() << "\n";
    for (const TCiclistaInforme& c : r.ciclistas)
        os << textoFormato("%5d %-24s %-16s ROL %d %s ENERGIA %d FORMA %d\n", c.id, c.nombre.c_str(), c.equipo.c_str(),
            c.rol, c.terminado ? "LLEGADO" : "NO LLEGADO", c.energia, c.forma);
    os << "\nMENSAJES " << r.mensajes.size() << "\n";
    for (const TMensajeInforme& m : r.mensajes)
        os << hora(m.tiempo) << " [" << m.tipo << "] " << m.texto << "\n";
    os << "\nINFORMES " << r.informes.size() << "\n";
    for (const std::string& t : r.informes)
        os << t << "\n";
    if (tiempos)
        os << "\nCOSTE MEDIO DEL PASO " << textoFormato("%.1f", r.microsegundosPaso) << " us\n";
}

void escribirJson(const TInformeEtapa& r, std::ostream& os, bool tiempos)
{
    auto lista = [&os](const auto& v, auto escribir) {
        os << "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i)
                os << ",";
            escribir(v[i]);
        }
        os << "]";
    };
    os << "{\"iniciada\":" << (r.iniciada ? "true" : "false") << ",\"terminada\":" << (r.terminada ? "true" : "false")
       << ",\"pasos\":" << r.pasos << ",\"campo\":" << r.campo << ",\"llegados\":" << r.llegados
       << ",\"abandonos\":" << r.abandonos << ",\"en_carrera\":" << r.enCarrera;
    if (r.pasoViolacion >= 0)
        os << ",\"violacion\":{\"paso\":" << r.pasoViolacion << ",\"texto\":" << json(r.violacion) << "}";
    os << ",\n\"clasificaciones\":";
    lista(r.metas, [&](const TMetaInforme& m) {
        os << "\n{\"indice\":" << m.indice << ",\"tipo\":" << json(nombreClasificacion(m.tipo))
           << ",\"punto\":" << m.punto << ",\"llegadas\":";
        lista(m.llegadas, [&](const TLlegadaInforme& l) {
            os << "\n{\"puesto\":" << l.puesto + 1 << ",\"id\":" << l.idCiclista << ",\"nombre\":" << json(l.nombre)
               << ",\"equipo\":" << json(l.equipo) << ",\"id_equipo\":" << l.idEquipo << ",\"tiempo_ms\":" << l.tiempo
               << ",\"diferencia_ms\":" << l.diferencia << "}";
        });
        os << "}";
    });
    os << ",\n\"grupos\":";
    lista(r.grupos, [&](const TGrupoInforme& g) {
        os << "\n{\"numero\":" << g.numero << ",\"punto\":" << g.punto << ",\"ciclistas\":";
        lista(g.ciclistas, [&](int c) { os << c; });
        os << "}";
    });
    os << ",\n\"eventos\":";
    lista(r.eventos, [&](const TEventoInforme& e) {
        os << "\n{\"paso\":" << e.paso << ",\"tipo\":" << json(nombreEvento(e.tipo)) << "}";
    });
    os << ",\n\"ciclistas\":";
    lista(r.ciclistas, [&](const TCiclistaInforme& c) {
        os << "\n{\"id\":" << c.id << ",\"nombre\":" << json(c.nombre) << ",\"equipo\":" << json(c.equipo)
           << ",\"rol\":" << c.rol << ",\"terminado\":" << (c.terminado ? "true" : "false")
           << ",\"energia\":" << c.energia << ",\"forma\":" << c.forma << "}";
    });
    os << ",\n\"mensajes\":";
    lista(r.mensajes, [&](const TMensajeInforme& m) {
        os << "\n{\"tiempo_ms\":" << m.tiempo << ",\"tipo\":" << m.tipo << ",\"texto\":" << json(m.texto) << "}";
    });
    os << ",\n\"informes\":";
    lista(r.informes, [&](const std::string& t) { os << "\n" << json(t); });
    if (tiempos)
        os << ",\n\"microsegundos_paso\":" << textoFormato("%.1f", r.microsegundosPaso);
    os << "}\n";
}
