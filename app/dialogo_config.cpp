/*
 * Builds and drives the start-up configuration dialog from a fixed layout, a table of scripted
 * action words and a procedure. The procedure fills two combo lists from a ConfigVideoDialogo and
 * writes each change the player makes back into it. The record arrives as WM_INITDIALOG's
 * parameter and stays in g_config for the WM_COMMAND messages that follow, until
 * mostrarDialogoConfig clears it once the dialog ends. When the saved choice is not among those
 * found, a list shows a single placeholder entry, and opening that list puts the real entries in
 * its place.
 */
#include "app/dialogo_config.h"

#include <iterator>

#include "core/tabla_textos.h"

using namespace plataforma;

namespace {

// The record of the dialog running now (WM_INITDIALOG's parameter).
ConfigVideoDialogo* g_config = nullptr;

// Looks a dialog text up in the loaded text table by its four-letter code.
std::string texto(const char* codigo)
{
    return CTablaTextos::getTexto(codigoTexto(codigo));
}

// A list "holds the unknown entry" when one of its entries begins with that text, whatever the case: a list
// still showing the placeholder rather than the real cards or devices.
bool tieneDesconocida(const Dialogo& d, int id)
{
    return d.buscarEntrada(id, texto("CSUN")) != -1;
}

// The card the card list shows selected; null while it shows the placeholder.
const TarjetaDialogo* tarjetaSeleccionada(const Dialogo& d, const ConfigVideoDialogo& config)
{
    // The index alone is not enough: while the list shows the placeholder, index 0 is a valid card
    // index, yet its text differs from that card's description, so null is returned.
    const int i = d.getSeleccion(kIdListaTarjetas);
    if (i < 0 || i >= int(config.tarjetas.size()) || d.getEntrada(kIdListaTarjetas, i) != config.tarjetas[size_t(i)].descripcion)
        return nullptr;
    return &config.tarjetas[size_t(i)];
}

// Every 3D device of the card, the first selected; a card without devices shows the placeholder.
void llenarDispositivos(Dialogo& d, ConfigVideoDialogo& config, const TarjetaDialogo& tarjeta)
{
    d.vaciarLista(kIdListaDispositivos);
    for (const std::string& dispositivo : tarjeta.dispositivos)
        d.agregarEntrada(kIdListaDispositivos, dispositivo);
    if (tarjeta.dispositivos.empty())
        d.agregarEntrada(kIdListaDispositivos, texto("CSUN"));
    // Index 0 always exists, as a device or the placeholder, so descDispositivo never keeps a
    // device of the previous card.
    d.seleccionarEntrada(kIdListaDispositivos, 0);
    config.descDispositivo = d.getEntrada(kIdListaDispositivos, 0);
}

void iniciarDialogo(Dialogo& d, ConfigVideoDialogo& config)
{
    d.setTextoControl(kIdGrupoVideo, texto("CSOV"));
    d.setTextoControl(kIdEtiquetaTarjetas, texto("CSTA"));
    d.setTextoControl(kIdEtiquetaDispositivos, texto("CSDE"));
    d.setTextoControl(IDOK, texto("CSJU"));
    d.setTextoControl(IDCANCEL, texto("CSEX"));
    d.setTextoControl(kIdRatonHardware, texto("HARD"));
    // The saved mouse setting is applied to the box before the lists are filled.
    d.marcarCasilla(kIdRatonHardware, config.ratonHardware != 0);

    // The saved choice preselects its entries; the first card of that description wins.
    int tarjeta = -1;
    int dispositivo = -1;
    // The tarjeta == -1 test stops at the first card with the saved description, and the device
    // search looks only inside that card.
    for (size_t i = 0; i < config.tarjetas.size() && tarjeta == -1; ++i) {
        if (config.tarjetas[i].descripcion != config.descTarjeta)
            continue;
        tarjeta = int(i);
        const std::vector<std::string>& dispositivos = config.tarjetas[i].dispositivos;
        for (size_t j = 0; j < dispositivos.size() && dispositivo == -1; ++j)
            if (dispositivos[j] == config.descDispositivo)
                dispositivo = int(j);
    }

    d.vaciarLista(kIdListaTarjetas);
    // No saved card matched: the list holds a single entry, "CSNO" when no cards were found and
    // the placeholder otherwise, while descTarjeta becomes the placeholder in both cases.
    if (tarjeta == -1) {
        d.agregarEntrada(kIdListaTarjetas, texto(config.tarjetas.empty() ? "CSNO" : "CSUN"));
        d.seleccionarEntrada(kIdListaTarjetas, 0);
        config.descTarjeta = texto("CSUN");
    } else {
        for (const TarjetaDialogo& t : config.tarjetas)
            d.agregarEntrada(kIdListaTarjetas, t.descripcion);
        d.seleccionarEntrada(kIdListaTarjetas, tarjeta);
    }

    d.vaciarLista(kIdListaDispositivos);
    // A card that matched but whose saved device did not also shows only the placeholder; the
    // card's real devices appear when the device list is opened.
    if (dispositivo == -1) {
        d.agregarEntrada(kIdListaDispositivos, texto("CSUN"));
        d.seleccionarEntrada(kIdListaDispositivos, 0);
        config.descDispositivo = texto("CSUN");
    } else {
        for (const std::string& desc : config.tarjetas[size_t(tarjeta)].dispositivos)
            d.agregarEntrada(kIdListaDispositivos, desc);
        d.seleccionarEntrada(kIdListaDispositivos, dispositivo);
    }
    d.setTitulo(texto("CCFG"));
}

void comandoTarjetas(Dialogo& d, ConfigVideoDialogo& config, unsigned notificacion)
{
    if (notificacion == CBN_SELCHANGE) {
        // descTarjeta follows the list text, placeholder included; the device list is only
        // refilled when that text is a real card.
        config.descTarjeta = d.getEntrada(kIdListaTarjetas, d.getSeleccion(kIdListaTarjetas));
        // The devices shown always belong to the card shown.
        if (const TarjetaDialogo* t = tarjetaSeleccionada(d, config))
            llenarDispositivos(d, config, *t);
    } else if (notificacion == CBN_DROPDOWN && !config.tarjetas.empty() && tieneDesconocida(d, kIdListaTarjetas)) {
        // Opening the list while it shows the placeholder replaces it with every card and selects
        // the first. For example, cards A and B with a saved card that is gone give A selected and
        // descTarjeta = A. Nothing here refills the device list.
        d.vaciarLista(kIdListaTarjetas);
        for (const TarjetaDialogo& t : config.tarjetas)
            d.agregarEntrada(kIdListaTarjetas, t.descripcion);
        d.seleccionarEntrada(kIdListaTarjetas, 0);
        config.descTarjeta = d.getEntrada(kIdListaTarjetas, 0);
    }
}

void comandoDispositivos(Dialogo& d, ConfigVideoDialogo& config, unsigned notificacion)
{
    if (notificacion == CBN_SELCHANGE) {
        config.descDispositivo = d.getEntrada(kIdListaDispositivos, d.getSeleccion(kIdListaDispositivos));
    } else if (notificacion == CBN_DROPDOWN && !config.tarjetas.empty() && !tieneDesconocida(d, kIdListaTarjetas) &&
               tieneDesconocida(d, kIdListaDispositivos)) {
        // Reached only once the card list holds real cards, so that tarjetaSeleccionada can name
        // one; while the card list still shows the placeholder, opening the device list changes
        // nothing.
        if (const TarjetaDialogo* t = tarjetaSeleccionada(d, config))
            llenarDispositivos(d, config, *t);
    }
}

// Each word maps to an action type and the control it acts on; palabrasDialogoConfig hands this
// table out as a span.
constexpr PalabraAccion kPalabras[] = {
    {"open-cards", TipoAccion::Desplegar, kIdListaTarjetas},
    {"open-devices", TipoAccion::Desplegar, kIdListaDispositivos},
    {"pick-card", TipoAccion::Elegir, kIdListaTarjetas},
    {"pick-device", TipoAccion::Elegir, kIdListaDispositivos},
    {"toggle-mouse", TipoAccion::PulsarCasilla, kIdRatonHardware},
    {"ok", TipoAccion::PulsarBoton, IDOK},
    {"cancel", TipoAccion::PulsarBoton, IDCANCEL},
};

} // namespace

const PlantillaDialogo& plantillaDialogoConfig()
{
    // Built once, on the first call, and returned by reference from then on.
    static const PlantillaDialogo plantilla{255, 151,
        {
            {kIdGrupoVideo, ClaseControl::Grupo, 5, 5, 243, 69},
            {kIdEtiquetaTarjetas, ClaseControl::Etiqueta, 15, 15, 111, 10},
            {kIdListaTarjetas, ClaseControl::ListaDesplegable, 9, 25, 235, 109},
            {kIdEtiquetaDispositivos, ClaseControl::Etiqueta, 15, 41, 111, 10},
            {kIdListaDispositivos, ClaseControl::ListaDesplegable, 9, 52, 235, 82},
            // Wide enough for its caption in the dialog's own font ("Hardware mouse" was cut at 75).
            {kIdRatonHardware, ClaseControl::Casilla, 90, 79, 110, 10},
            {IDOK, ClaseControl::BotonDefecto, 80, 110, 95, 14},
            {IDCANCEL, ClaseControl::Boton, 80, 127, 95, 14},
        }};
    return plantilla;
}

std::span<const PalabraAccion> palabrasDialogoConfig()
{
    return kPalabras;
}

ResultadoMensaje procesarDialogoConfig(Dialogo& dialogo, unsigned mensaje, ParamW wParam, ParamL lParam)
{
    if (mensaje == WM_INITDIALOG) {
        // The record is kept for the messages that follow. A null parameter leaves the controls
        // unfilled and makes every WM_COMMAND answer 0, OK and Cancel included.
        g_config = reinterpret_cast<ConfigVideoDialogo*>(lParam);
        if (g_config != nullptr)
            iniciarDialogo(dialogo, *g_config);
        return 1;
    }
    if (mensaje == WM_CLOSE) {
        // Closing the window ends the dialog as a cancel.
        dialogo.terminar(IDCANCEL);
        return 1;
    }
    if (mensaje != WM_COMMAND || g_config == nullptr)
        return 0;
    // WM_COMMAND carries the control id in the low word of wParam and the notification code in the
    // high word.
    const int id = int(palabraBaja(wParam));
    const unsigned notificacion = palabraAlta(wParam);
    switch (id) {
    case kIdListaTarjetas:
        comandoTarjetas(dialogo, *g_config, notificacion);
        return 1;
    case kIdListaDispositivos:
        comandoDispositivos(dialogo, *g_config, notificacion);
        return 1;
    case kIdRatonHardware:
        // Only a click reads the box back into the record, as 1 or 0.
        if (notificacion == BN_CLICKED)
            g_config->ratonHardware = dialogo.casillaMarcada(kIdRatonHardware) ? 1 : 0;
        return 1;
    case IDOK:
        dialogo.terminar(IDOK);
        return 1;
    case IDCANCEL:
        dialogo.terminar(IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

bool mostrarDialogoConfig(Ventana*, ConfigVideoDialogo* config)
{
    Dialogo dialogo(plantillaDialogoConfig(), procesarDialogoConfig);
    const int resultado = ejecutarDialogo(dialogo, reinterpret_cast<ParamL>(config), palabrasDialogoConfig());
    // Cleared so that a message outside a run finds no record from an earlier one.
    g_config = nullptr;
    // Any other result, a closed window included, counts as not confirmed.
    return resultado == IDOK;
}
