// The installed front end's content: every registered screen whose script is installed builds the controls its
// class looks up, every picture, font and sound a manager script names is installed, every text code the front end
// uses is defined exactly once, and the new-game screen and the database browser have one button per team of the
// default database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/fichero.h"
#include "core/script.h"
#include "entorno_manager.h"
#include "gui/estatico2d.h"
#include "season/fichero_base_datos.h"
#include "season/registros_bd.h"

namespace {

namespace fs = std::filesystem;

// The install folder with a trailing slash, so relative paths are appended directly. The build
// must define RODALIA_INSTALL_DIR, and the base fixture's frontalInstalado exists only when it is
// defined.
const std::string kInstalacion = std::string(RODALIA_INSTALL_DIR) + "/";

// Lowercases byte by byte. Each char goes through unsigned char because passing a negative char to
// std::tolower is undefined. In the default C locale only ASCII letters change, so "Inicio.SB"
// becomes "inicio.sb".
std::string minusculas(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The installed file of a path written in any letter case, as the game's file layer finds it; "" when none.
std::string instalado(const std::string& relativa)
{
    // Walks the path one component at a time from the install root. At each level it scans that
    // directory for an entry whose lowercased name equals the lowercased component, so
    // "GFX/Fonts/a.dat" finds an installed "gfx/fonts/A.DAT".
    fs::path actual = kInstalacion;
    std::stringstream partes(relativa);
    std::string parte;
    // Empty components (from a leading or doubled slash) and "." are skipped, so
    // "gfx//fonts/./a.dat" walks gfx, fonts, a.dat. An empty or all-skipped path returns the
    // install root itself.
    while (std::getline(partes, parte, '/')) {
        if (parte.empty() || parte == ".")
            continue;
        bool hallado = false;
        // With the error_code overload, a folder that cannot be listed (for example a file matched
        // earlier with more components still to come) yields no entries instead of throwing. The
        // lookup then returns "".
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(actual, ec))
            if (minusculas(e.path().filename().string()) == minusculas(parte)) {
                actual = e.path();
                hallado = true;
                break;
            }
        if (!hallado)
            return "";
    }
    return actual.string();
}

// Opens the file through the game's own disk file class and parses it as a script. When the file
// cannot be opened, it returns a default-constructed node instead of failing.
CNodoScript leer(const std::string& ruta)
{
    CFicheroDisco f;
    if (!f.abrir(ruta.c_str(), true, false))
        return CNodoScript();
    return leerScript(&f);
}

// Every text value of a key in the tree, wherever it stands: a key's value is its node's first child.
void valores(const CNodoScript& nodo, const char* clave, std::vector<std::string>& salida)
{
    // Recursive search in document order that keeps duplicates. A list element is searched as a
    // whole. Any other element is taken as a key whose value is its first child. A list value is
    // searched further, and a text value is collected when the key matches case-insensitively. For
    // example, {FONDO {DIR "x/"}} searched for "dir" yields "x/".
    for (int i = 0; i < nodo.getNumElementos(); ++i) {
        const CNodoScript e = nodo.getElemento(i);
        if (e.esLista()) {
            valores(e, clave, salida);
            continue;
        }
        const CNodoScript valor = e.getElemento(0);
        // A key with no value contributes nothing.
        if (valor.esNulo())
            continue;
        if (valor.esLista())
            valores(valor, clave, salida);
        else if (minusculas(e.getTexto()) == minusculas(clave))
            salida.push_back(valor.getTexto());
    }
}

// The name and TC_ kind of each control the screen class looks up. The test checks every pair on
// the built screen.
struct Esperado {
    std::vector<std::pair<std::string, int>> controles;
    // A screen that leaves the whole picture to the 3D race has no background.
    bool sinFondo = false;
};

// A standings or information page: its own controls, "Tip" and the eleven page buttons; the stage header when
// it shows one.
Esperado paginaClasificacion(bool cabecera, std::vector<std::pair<std::string, int>> propios)
{
    // Aggregate initialisation moves the screen's own controls in and leaves sinFondo false. The
    // shared controls are appended after them. Only names and kinds matter, not order, since each
    // is looked up separately.
    Esperado e{std::move(propios)};
    e.controles.push_back({"Tip", TC_TEXTO});
    // The header entries are the same ones cabeceraEtapa adds: five texts here and the two
    // pictures below.
    if (cabecera)
        for (const char* t : {"Carrera", "Etapa", "NombreEtapa", "KmEtapa", "Bandera"})
            e.controles.push_back({t, TC_TEXTO});
    if (cabecera) {
        e.controles.push_back({"Tipo", TC_PICTURE});
        e.controles.push_back({"Dificultad", TC_PICTURE});
    }
    // The eleven page buttons match the eleven standings scripts of the table below, so each
    // standings page links to every other.
    for (const char* b : {"IndEtapa", "MontanaEtapa", "SprintsEtapa", "RegularidadEtapa", "EquiposEtapa", "IndGeneral",
             "MontanaGeneral", "SprintsGeneral", "RegularidadGeneral", "EquiposGeneral", "CopaMundo"})
        e.controles.push_back({b, TC_BOTON});
    return e;
}

// A manager page: "Tip", the header and the menu bar, and its own controls.
Esperado paginaManager(std::vector<std::pair<std::string, int>> propios)
{
    // The shared header and menu bar are appended after the page's own controls.
    Esperado e{std::move(propios)};
    for (const char* t : {"Tip", "Fecha", "NomEq"})
        e.controles.push_back({t, TC_TEXTO});
    for (const char* b : {"Carreras", "Entrenamiento", "Estrategia", "Viajes", "Sub-Equipos", "Finanzas", "Fichajes",
             "Menu Manager"})
        e.controles.push_back({b, TC_BOTON});
    return e;
}

// The race of the day: what the main page and the stage start show of it.
std::vector<std::pair<std::string, int>> cabeceraEtapa(std::vector<std::pair<std::string, int>> propios)
{
    // Takes the list by value and returns the extended copy, so it can be nested inside
    // paginaManager, as MenuManager's row does.
    for (const char* t : {"Carrera", "Etapa", "NombreEtapa", "KmEtapa", "Bandera"})
        propios.push_back({t, TC_TEXTO});
    propios.push_back({"Tipo", TC_PICTURE});
    propios.push_back({"Dificultad", TC_PICTURE});
    return propios;
}

Esperado preEtapa()
{
    // The stage start shows the race header plus its own controls.
    Esperado e{cabeceraEtapa({{"Tip", TC_TEXTO}, {"Perfil", TC_GRAF_PERFIL}, {"SubEquipo", TC_MULTI_LISTA},
        {"EquipoSelec", TC_TEXTO}, {"PUBLIC", TC_PICTURE}, {"Continuar", TC_BOTON}, {"ConfigSim", TC_BOTON}})};
    // Twenty-two extra buttons named "0" through "21" by std::to_string.
    for (int i = 0; i < 22; ++i)
        e.controles.push_back({std::to_string(i), TC_BOTON});
    return e;
}

// What each screen class looks up, by its registered script.
const std::map<std::string, Esperado>& esperados()
{
    // Built once, on the first call. Keys must match what CModoManager::rutaPantalla returns
    // exactly, because find is case-sensitive while instalado is not. The screen test also demands
    // that every row is visited, so each row must be a registered, installed screen. Simulador's
    // row expects no controls and no background.
    static const std::map<std::string, Esperado> tabla = {
        {"scripts/manager/Inicio.sb", {{{"OK", TC_BOTON}}}},
        {"scripts/manager/menuppal.sb",
            {{{"MainManager", TC_BOTON}, {"MainBaseDatos", TC_BOTON}, {"MainCreditos", TC_BOTON},
                {"MainSalir", TC_BOTON}}}},
        {"scripts/manager/Creditos.sb", {{{"OK", TC_BOTON}}}},
        {"scripts/manager/Agradece.sb", {{{"OK", TC_BOTON}}}},
        {"scripts/manager/VictoriaEtapa.sb", {{{"Continuar", TC_BOTON}}}},
        {"scripts/manager/VictoriaCarrera.sb", {{{"Continuar", TC_BOTON}}}},
        {"scripts/manager/empezarPartida.sb",
            {{{"Tip", TC_TEXTO}, {"NombreEq", TC_TEXTO}, {"EditNombre", TC_EDITBOX}, {"Continuar", TC_BOTON},
                {"InfoEquipo", TC_BOTON}, {"Cargar", TC_BOTON}, {"Abortar", TC_BOTON}}}},
        {"scripts/manager/dlgMessageBox.sb", {{{"<Param1>", TC_TEXTO}, {"<Param2>", TC_TEXTO}, {"OK", TC_BOTON}}}},
        {"scripts/manager/dlgGrabarAntes.sb", {{{"<Param1>", TC_TEXTO}, {"<Param2>", TC_TEXTO}, {"Grabar", TC_BOTON},
                                                  {"Salir", TC_BOTON}, {"Cancelar", TC_BOTON}}}},
        {"scripts/manager/dlgGrabar.sb",
            {{{"Ficheros", TC_MULTI_LISTA}, {"EditNombre", TC_EDITBOX}, {"OK", TC_BOTON}, {"CANCELAR", TC_BOTON}}}},
        {"scripts/manager/dlgCargar.sb",
            {{{"Ficheros", TC_MULTI_LISTA}, {"EditNombre", TC_EDITBOX}, {"OK", TC_BOTON}, {"CANCELAR", TC_BOTON}}}},
        {"scripts/manager/BaseMain.sb",
            {{{"Tip", TC_TEXTO}, {"NombreEq", TC_TEXTO}, {"CORREDORES", TC_MULTI_LISTA},
                {"DIRECTORES", TC_MULTI_LISTA}, {"1", TC_BOTON}, {"InfoEquipo", TC_BOTON}, {"InfoCorredor", TC_BOTON},
                {"InfoDirector", TC_BOTON}, {"Main", TC_BOTON}}}},
        {"scripts/manager/BaseEquipo.sb",
            {{{"Tip", TC_TEXTO}, {"NombreEq", TC_TEXTO}, {"DireccionEq", TC_TEXTO}, {"ManagerEq", TC_TEXTO},
                {"MailEq", TC_TEXTO}, {"WebEq", TC_TEXTO}, {"PatrocinadorEq", TC_MULTI_LISTA},
                {"PresupuestoEq", TC_TEXTO}, {"PaisEq", TC_TEXTO}, {"BicicletaEq", TC_TEXTO}, {"GrupoEq", TC_TEXTO},
                {"CocheEq", TC_TEXTO}, {"VariosEq", TC_TEXTO}, {"RopaCompEq", TC_TEXTO}, {"RopaPasEq", TC_TEXTO},
                {"Equipos", TC_BOTON}, {"Next", TC_BOTON}, {"Prev", TC_BOTON}}}},
        {"scripts/manager/BaseCorredor.sb",
            {{{"Tip", TC_TEXTO}, {"Nombre", TC_TEXTO}, {"FechaNac", TC_TEXTO}, {"LugarNac", TC_TEXTO},
                {"Nacionalidad", TC_TEXTO}, {"Debut", TC_TEXTO}, {"Estatura", TC_TEXTO}, {"Peso", TC_TEXTO},
                {"Pulsaciones", TC_TEXTO}, {"TipoCorredor", TC_TEXTO}, {"TipoPruebas", TC_TEXTO},
                {"TRAYECTORIA", TC_MULTI_LISTA}, {"TEXTO", TC_MULTI_LISTA}, {"Foto", TC_PICTURE},
                {"CTecnicas", TC_BOTON}, {"Biografia", TC_BOTON}, {"Trayectorias", TC_BOTON}, {"Next", TC_BOTON},
                {"Prev", TC_BOTON}, {"Equipos", TC_BOTON}}}},
        {"scripts/manager/BaseDirector.sb",
            {{{"Tip", TC_TEXTO}, {"Nombre", TC_TEXTO}, {"Nacionalidad", TC_TEXTO}, {"TEXTO1", TC_MULTI_LISTA},
                {"TEXTO2", TC_MULTI_LISTA}, {"Equipos", TC_BOTON}, {"Next", TC_BOTON}, {"Prev", TC_BOTON}}}},
        {"scripts/manager/Entrenamiento.sb",
            paginaManager({{"CORREDORES", TC_MULTI_LISTA}, {"Lunes", TC_PICTURE}, {"Martes", TC_PICTURE},
                {"Miercoles", TC_PICTURE}, {"Jueves", TC_PICTURE}, {"Viernes", TC_PICTURE}, {"Sabado", TC_PICTURE},
                {"Domingo", TC_PICTURE}, {"B_Lunes", TC_BOTON}, {"B_Martes", TC_BOTON}, {"B_Miercoles", TC_BOTON},
                {"B_Jueves", TC_BOTON}, {"B_Viernes", TC_BOTON}, {"B_Sabado", TC_BOTON}, {"B_Domingo", TC_BOTON},
                {"Corredor", TC_TEXTO}, {"Grafica", TC_GRAFICA}, {"B_Subida", TC_SWITCH}, {"B_Llano", TC_SWITCH},
                {"B_Sprint", TC_SWITCH}, {"B_Descenso", TC_SWITCH}, {"B_Crono", TC_SWITCH}, {"B_Forma", TC_SWITCH},
                {"B_Energia", TC_SWITCH}, {"Copiar", TC_BOTON}, {"Pegar", TC_BOTON}, {"PUBLIC", TC_PICTURE}})},
        {"scripts/manager/dlgEntrenamientos.sb",
            {{{"s_fnd", TC_SWITCH}, {"s_pot", TC_SWITCH}, {"s_sub", TC_SWITCH}, {"s_ser", TC_SWITCH},
                {"s_sersub", TC_SWITCH}, {"s_des", TC_SWITCH}, {"OK", TC_BOTON}}}},
        {"scripts/manager/Estrategia.sb",
            paginaManager({{"Corredor", TC_TEXTO}, {"Lider", TC_SWITCH}, {"Gregario", TC_SWITCH},
                {"Libre", TC_SWITCH}, {"Sprinter", TC_SWITCH}, {"Montania", TC_SWITCH}, {"MetaVolante", TC_SWITCH},
                {"CORREDORES", TC_MULTI_LISTA}, {"CARR_ELEGIDAS", TC_MULTI_LISTA}})},
        {"scripts/manager/Finanzas.sb",
            paginaManager({{"Presupuesto", TC_TEXTO}, {"Victorias", TC_TEXTO}, {"VentaCorredores", TC_TEXTO},
                {"Ingresos", TC_TEXTO}, {"Sueldos", TC_TEXTO}, {"Fichajes", TC_TEXTO}, {"Alojamiento", TC_TEXTO},
                {"Transporte", TC_TEXTO}, {"Gastos", TC_TEXTO}, {"Disponible", TC_TEXTO}, {"TEMPORADA", TC_TEXTO}})},
        {"scripts/manager/Viajes.sb",
            paginaManager({{"carr_elegidas", TC_MULTI_LISTA}, {"Bus", TC_SWITCH}, {"Tren", TC_SWITCH},
                {"Avion", TC_SWITCH}, {"Hotel1", TC_SWITCH}, {"Hotel2", TC_SWITCH}, {"Hotel3", TC_SWITCH},
                {"Hotel4", TC_SWITCH}, {"Hotel5", TC_SWITCH}, {"Total", TC_TEXTO}, {"PUBLIC", TC_PICTURE}})},
        {"scripts/manager/Sub-Equipos.sb",
            paginaManager({{"Corredores", TC_MULTI_LISTA}, {"Carreras", TC_MULTI_LISTA},
                {"Subequipo", TC_MULTI_LISTA}, {"Inscribir", TC_BOTON}, {"Quitar", TC_BOTON}, {"OK", TC_BOTON}})},
        {"scripts/manager/Fichajes.sb",
            paginaManager({{"Venta", TC_MULTI_LISTA}, {"Equipos", TC_MULTI_LISTA}, {"CorrFich", TC_MULTI_LISTA},
                {"OF_VENTA", TC_BOTON}, {"OF_FICHA", TC_BOTON}})},
        {"scripts/manager/dlgOferta.sb",
            {{{"NOMBRE", TC_TEXTO}, {"EQUIPO", TC_TEXTO}, {"VOFERT", TC_EDITBOX}, {"VRESC", TC_EDITBOX},
                {"TMP", TC_EDITBOX}, {"UP_OFERT", TC_BOTON}, {"DW_OFERT", TC_BOTON}, {"UP_RESC", TC_BOTON},
                {"DW_RESC", TC_BOTON}, {"UP_TMP", TC_BOTON}, {"DW_TMP", TC_BOTON}, {"OK", TC_BOTON},
                {"CANCEL", TC_BOTON}}}},
        {"scripts/manager/dlgFichaCorredor.sb",
            {{{"Nombre", TC_TEXTO}, {"Equipo", TC_TEXTO}, {"Pais", TC_TEXTO}, {"Bandera", TC_TEXTO},
                {"Edad", TC_TEXTO}, {"Altura", TC_TEXTO}, {"Peso", TC_TEXTO}, {"Pulso", TC_TEXTO}, {"Years", TC_TEXTO},
                {"Ficha", TC_TEXTO}, {"Claus", TC_TEXTO}, {"Subida", TC_TEXTO}, {"Llano", TC_TEXTO},
                {"Sprint", TC_TEXTO}, {"Descns", TC_TEXTO}, {"Crono", TC_TEXTO}, {"Combtv", TC_TEXTO},
                {"Regld", TC_TEXTO}, {"Exprn", TC_TEXTO}, {"Media", TC_TEXTO}, {"Forma", TC_TEXTO},
                {"Moral", TC_TEXTO}, {"Energ", TC_TEXTO}, {"fich", TC_SWITCH}, {"renv", TC_SWITCH},
                {"ok", TC_BOTON}}}},
        // First layouts of the screens the front end leads to; their own screens add what they look up.
        {"scripts/manager/IndEtapa.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/MontanaEtapa.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/SprintsEtapa.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/RegularidadEtapa.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/EquiposEtapa.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/IndGeneral.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/MontanaGeneral.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/SprintsGeneral.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/RegularidadGeneral.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/EquiposGeneral.sb", paginaClasificacion(true, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/CopaMundo.sb", paginaClasificacion(false, {{"Clasif", TC_MULTI_LISTA}})},
        {"scripts/manager/InfoCarrera.sb",
            paginaClasificacion(false, {{"Carrera", TC_TEXTO}, {"Bandera", TC_TEXTO}, {"ListaEtapas", TC_MULTI_LISTA},
                                           {"InfoEtapa", TC_BOTON}})},
        {"scripts/manager/InfoEtapa.sb",
            paginaClasificacion(true, {{"ListaTramos", TC_MULTI_LISTA}, {"Perfil", TC_GRAF_PERFIL},
                                          {"InfoCarrera", TC_BOTON}, {"EtapaAnterior", TC_BOTON},
                                          {"EtapaSiguiente", TC_BOTON}})},
        {"scripts/manager/ListaCarreras.sb",
            {{{"Tip", TC_TEXTO}, {"CARRERAS", TC_MULTI_LISTA}, {"CARR_ELEGIDAS", TC_MULTI_LISTA},
                {"Inscribir", TC_BOTON}, {"Info", TC_BOTON}, {"Result", TC_BOTON}}}},
        {"scripts/manager/dlgInfoEquipo.sb",
            {{{"CORREDORES", TC_MULTI_LISTA}, {"NombreEq", TC_TEXTO}, {"NombrePais", TC_TEXTO}, {"Bandera", TC_TEXTO},
                {"Presupuesto", TC_TEXTO}, {"OK", TC_BOTON}}}},
        {"scripts/manager/MenuManager.sb",
            paginaManager(cabeceraEtapa({{"NOTICIAS", TC_MULTI_LISTA}, {"NOTICIASHUMANO", TC_MULTI_LISTA},
                {"CORREDORES", TC_MULTI_LISTA}, {"Continuar", TC_BOTON}, {"Grabar", TC_BOTON}, {"Cargar", TC_BOTON},
                {"Abortar", TC_BOTON}}))},
        {"scripts/manager/PreEtapa.sb", preEtapa()},
        {"scripts/manager/Simulador.sb", {{}, true}},
        {"scripts/manager/ConfigSimulador.sb",
            {{{"Texturas", TC_MULTI_LISTA}, {"Resolucion", TC_MULTI_LISTA}, {"Sombras", TC_SWITCH},
                {"Objetos", TC_SWITCH}, {"Musica", TC_SWITCH}, {"Comentarios", TC_SWITCH}, {"Atras", TC_BOTON}}}},
    };
    return tabla;
}

// Adds the installed front end to the base fixture's temporary install.
class ContenidoTest : public entorno_manager::EntornoManager {
protected:
    void SetUp() override
    {
        // The base SetUp creates the temporary folder and its scripts and db roots.
        // frontalInstalado then overwrites the manager scripts there with the installed ones and
        // copies the pictures and fonts.
        EntornoManager::SetUp();
        frontalInstalado();
        // Maps the copied gfx folder to "gfx/" so backgrounds and control pieces load. Fonts go to
        // tmp/fonts, which the base fixture already gave the font manager.
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/"));
    }
};

TEST_F(ContenidoTest, CadaPantallaConScriptConstruyeLoQueSuClaseBusca)
{
    // Created before init and the screen visits, so its check at the end of the test covers
    // reports made while the screens were built.
    CRegistroErrores errores;
    ASSERT_TRUE(modo.init());
    frame();
    int construidas = 0;
    // Screens whose script is not installed are skipped. An installed script with no table row
    // records a failure, but the loop goes on to the other screens.
    for (int i = 0; i < CModoManager::kNumPantallas; ++i) {
        const std::string ruta = CModoManager::rutaPantalla(i);
        if (instalado(ruta).empty())
            continue;
        SCOPED_TRACE(ruta);
        const auto esperado = esperados().find(ruta);
        if (esperado == esperados().end()) {
            ADD_FAILURE() << "an installed screen script needs its row in this table";
            continue;
        }
        // The switch takes effect on the next frame. The ASSERT then stops the test at the first
        // screen that fails to become current, since later lookups would query the wrong screen.
        gestor()->irA(ruta.c_str());
        frame();
        ASSERT_EQ(rutaActual(), ruta);
        for (const auto& [nombre, tipo] : esperado->second.controles)
            EXPECT_NE(control(nombre.c_str(), tipo), nullptr) << nombre << " of kind " << tipo;
        ++construidas;
        // A screen without a background is still counted before skipping the background check.
        if (esperado->second.sinFondo)
            continue;
        // The background, the screen's first control, shows its picture.
        const auto* fondo = dynamic_cast<const Estatico2D*>(control("Fondo", TC_FONDO));
        ASSERT_NE(fondo, nullptr);
        // An image of -1 counts as a background with no picture loaded.
        EXPECT_NE(fondo->getImagen(), -1);
    }
    // The equality proves every row was visited. A row whose script is not registered or not
    // installed makes construidas smaller than the table.
    EXPECT_EQ(construidas, static_cast<int>(esperados().size()));
    // The check is a substring match, so any report naming a path under scripts/manager fails the
    // test.
    EXPECT_FALSE(errores.contiene("scripts/manager")) << "a manager script was reported";
}

TEST_F(ContenidoTest, CadaImagenFuenteYSonidoNombradoEstaInstalado)
{
    // The shared control styles. The PARAMETROS entry is checked first to show the file was read
    // and parsed, not replaced by an empty node.
    const CNodoScript estilos = leer(kInstalacion + "scripts/manager/DefControles.sb");
    ASSERT_FALSE(estilos.getValor("PARAMETROS").esNulo());
    std::vector<std::string> carpetas;
    // Every DIR value anywhere in the styles is a candidate folder for control pieces.
    valores(estilos, "DIR", carpetas);
    ASSERT_FALSE(carpetas.empty());
    // The background folder is FONDO's own DIR, reached through nested getValor calls.
    const std::string carpetaFondos = estilos.getValor("FONDO").getValor("DIR").getTexto();
    int nombrados = 0;
    // Every file in the installed manager folder is read, including DefControles.sb and
    // Sonidos.sb. A file that does not parse stops the test through the ASSERT below.
    for (const auto& e : fs::directory_iterator(kInstalacion + "scripts/manager")) {
        const CNodoScript script = leer(e.path().string());
        SCOPED_TRACE(e.path().filename().string());
        ASSERT_FALSE(script.esNulo());
        std::vector<std::string> ficheros, fondos, fuentes;
        // FILE names a control piece, NOMBRE a background and FONT a font. Each kind is resolved
        // against its own folder below.
        valores(script, "FILE", ficheros);
        valores(script, "NOMBRE", fondos);
        valores(script, "FONT", fuentes);
        for (const std::string& f : ficheros) {
            // A piece's file lies in the folder of its style.
            const bool hay = std::any_of(
                carpetas.begin(), carpetas.end(), [&](const std::string& c) { return !instalado(c + f).empty(); });
            EXPECT_TRUE(hay) << f;
        }
        for (const std::string& f : fondos)
            EXPECT_NE(instalado(carpetaFondos + f), "") << f;
        // Fonts are checked in the installed gfx/fonts folder, the one the fixture copies to
        // tmp/fonts.
        for (const std::string& f : fuentes)
            EXPECT_NE(instalado("gfx/fonts/" + f), "") << f;
        nombrados += int(ficheros.size() + fondos.size() + fuentes.size());
    }
    // A floor on the total found keeps the loops from passing vacuously if the keys stop matching
    // anything.
    EXPECT_GT(nombrados, 20);

    // Each sound entry holds its name first and its file path second.
    const CNodoScript sonidos = leer(kInstalacion + "scripts/manager/Sonidos.sb").getValor("SONIDOS");
    ASSERT_GE(sonidos.getNumElementos(), 3);
    std::vector<std::string> nombres;
    for (int i = 0; i < sonidos.getNumElementos(); ++i) {
        const std::string nombre = sonidos.getElemento(i).getElemento(0).getTexto();
        // Sound names may not exceed 15 characters.
        EXPECT_LE(nombre.size(), 15u) << nombre;
        nombres.push_back(nombre);
        EXPECT_NE(instalado(sonidos.getElemento(i).getElemento(1).getTexto()), "") << nombre;
    }
    // The styles name sounds of the table.
    std::vector<std::string> usados;
    // Every sound a style names must appear in the table. This comparison is exact and
    // case-sensitive, unlike the file checks.
    for (const char* clave : {"SNDACT", "SNDPUL", "SNDDBCL"})
        valores(estilos, clave, usados);
    ASSERT_FALSE(usados.empty());
    for (const std::string& s : usados)
        EXPECT_NE(std::find(nombres.begin(), nombres.end(), s), nombres.end()) << s;
}

TEST_F(ContenidoTest, CadaCodigoDeTextoDelFrontalSeDefineUnaVez)
{
    // The file is opened in binary mode so line contents are not translated. The code is taken
    // from each line's first four characters.
    std::ifstream f(kInstalacion + "Strings.txt", std::ios::binary);
    ASSERT_TRUE(f);
    std::map<std::string, int> definiciones;
    // A line defines a code when it is longer than five characters and does not start with "****".
    // For example, "ERR1 text" counts one definition of ERR1, while a five-character line is
    // ignored.
    for (std::string linea; std::getline(f, linea);)
        if (linea.size() > 5 && linea.compare(0, 4, "****") != 0)
            ++definiciones[linea.substr(0, 4)];
    // operator[] inserts 0 for a code never seen, so a missing code fails with 0 and a duplicated
    // one with 2.
    for (const char* codigo : {"ERR1", "ERR2", "ERR3", "NPAR", "CPOK", "CPER", "GPOK", "GPER", "NLAR", "INVA", "ER12", "ER13",
             "PTRE", "PRT1", "PRT2", "PRT3", "PRT4", "MVOL", "MFIN", "ENTR", "ESTR", "LIDE", "GREG", "LIBR", "VSPR",
             "MONT", "METV", "YALO", "CMPT", "CMPR", "TEMP", "ERR8", "ERR9", "ER10", "ER11", "ER14", "MS00", "MS01"})
        EXPECT_EQ(definiciones[codigo], 1) << codigo;
}

// Button n of the database browser stands for the team n places from the end of the table and shows its name.
TEST_F(ContenidoTest, BaseMainTieneUnBotonNumeradoPorEquipo)
{
    // Maps the filesystem root so the absolute path of the installed database resolves through the
    // game's file layer.
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz("/", "/"));
    CFicheroBaseDatos bd;
    // Reads the installed database, not the small one the base fixture writes into the temporary
    // folder.
    ASSERT_TRUE(bd.leer((kInstalacion + "db/db/dbase.cdb").c_str())) << bd.getError();
    const CNodoScript controles = leer(kInstalacion + "scripts/manager/BaseMain.sb").getValor("CONTROLES");
    std::map<std::string, std::string> botones;
    // Maps each BOTON control's ID to its caption. A later control with the same ID overwrites an
    // earlier one, so the size check below counts distinct IDs.
    for (int i = 0; i < controles.getNumElementos(); ++i) {
        const CNodoScript c = controles.getElemento(i);
        if (std::string(c.getValor("TIPO").getTexto()) == "BOTON")
            botones[c.getValor("PARAM").getValor("ID").getTexto()] =
                c.getValor("PARAM").getValor("TEXTO").getValor("CADENA").getTexto();
    }
    const CBaseDatosJuego& tablas = *bd.getBaseDatos();
    const int equipos = tablas.numEquipos();
    ASSERT_GT(equipos, 1);
    // Requires between 2 and 32 teams.
    ASSERT_LE(equipos, 32);
    // Button n shows the team at index equipos - n. With 3 teams, button "1" is index 2 and button
    // "3" is index 0.
    for (int n = 1; n <= equipos; ++n) {
        const auto b = botones.find(std::to_string(n));
        ASSERT_NE(b, botones.end()) << n;
        EXPECT_EQ(b->second, tablas.equipoEn(equipos - n)->getNombreCorto()) << n;
    }
    // The four non-team buttons named in the message are the only extras allowed.
    EXPECT_EQ(botones.size(), std::size_t(equipos) + 4) << "the teams, then InfoEquipo, InfoCorredor, InfoDirector, Main";
}

TEST_F(ContenidoTest, PartidaNuevaTieneUnBotonPorEquipo)
{
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz("/", "/"));
    CFicheroBaseDatos bd;
    ASSERT_TRUE(bd.leer((kInstalacion + "db/db/dbase.cdb").c_str())) << bd.getError();
    const CNodoScript controles = leer(kInstalacion + "scripts/manager/empezarPartida.sb").getValor("CONTROLES");
    std::map<std::string, std::string> botones;
    for (int i = 0; i < controles.getNumElementos(); ++i) {
        const CNodoScript c = controles.getElemento(i);
        if (std::string(c.getValor("TIPO").getTexto()) == "BOTON")
            botones[c.getValor("PARAM").getValor("ID").getTexto()] =
                c.getValor("PARAM").getValor("TEXTO").getValor("CADENA").getTexto();
    }
    int equipos = 0;
    // Here a button's ID is the team's getId, not its position. The database's own first/next
    // cursor visits the teams.
    for (CEquipoBD* e = bd.getBaseDatos()->primerEquipo(); e != nullptr; e = bd.getBaseDatos()->siguienteEquipo()) {
        ++equipos;
        const auto b = botones.find(std::to_string(e->getId()));
        ASSERT_NE(b, botones.end()) << e->getId();
        EXPECT_EQ(b->second, e->getNombreCorto());
    }
    EXPECT_GT(equipos, 1);
    // As in the browser test, the screen has exactly four buttons besides one per team.
    EXPECT_EQ(botones.size(), std::size_t(equipos) + 4) << "the teams, then InfoEquipo, Cargar, Abortar, Continuar";
}

} // namespace
