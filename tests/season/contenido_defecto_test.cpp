// The default season of the install folder, loaded as a new career loads it: every script reads without a report,
// the calendar is a cycling season, every stage's route runs end to end with consistent heights, the decision table
// lines teams up with their own riders, the texts the season shows exist, and its money keeps a careful team solvent.
#include "season/temporada.h"

#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "season/fichero_base_datos.h"
#include "season/lectura_script.h"
#include "season/localizacion.h"
#include "season/noticias.h"
#include "season/parametros_fichajes.h"
#include "season/predecision.h"
#include "season/tablas_texturas.h"
#include "season/viajes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

constexpr int kAnio = 2025;
constexpr int kGranVuelta = 11;
constexpr int kCopaMundo = 10;
constexpr int kSemana = 8;

std::string nombreEtapa(const CCarrera& c, int i)
{
    return std::string(c.getNombre()) + ", stage " + std::to_string(i + 1);
}

// The width and height of a 32-bit TGA texture of the install folder; 0 x 0 when it is missing or of another kind.
std::pair<int, int> ladosTGA(const char* ruta)
{
    unsigned char cabecera[18] = {};
    CFichero* f = CSistemaFicheros::abrir(ruta, false, true);
    if (!f)
        return {0, 0};
    const unsigned leidos = f->leer(cabecera, sizeof cabecera);
    CSistemaFicheros::cerrar(f);
    if (leidos != sizeof cabecera || cabecera[2] != 2 || cabecera[16] != 32)
        return {0, 0};
    return {cabecera[12] | cabecera[13] << 8, cabecera[14] | cabecera[15] << 8};
}

// An image entry names a texture of the install folder and lies inside it.
void comprobarEntrada(const CEntradaTextura* e, const std::string& que)
{
    SCOPED_TRACE(que);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->textura, nullptr);
    const auto [ancho, alto] = ladosTGA(e->textura);
    EXPECT_GT(ancho, 0) << e->textura;
    EXPECT_GT(e->ancho, 0);
    EXPECT_GT(e->alto, 0);
    EXPECT_GE(e->u, 0);
    EXPECT_GE(e->v, 0);
    EXPECT_LE(e->u + e->ancho, ancho);
    EXPECT_LE(e->v + e->alto, alto);
}

class ContenidoDefecto : public ::testing::Test {
protected:
    void SetUp() override
    {
        liberar();
        ASSERT_TRUE(CSistemaFicheros::activar());
        for (const char* carpeta : {"scripts/", "db/", "gfx/"})
            ASSERT_TRUE(CSistemaFicheros::agregarRaiz((std::string(RODALIA_INSTALL_DIR) + "/" + carpeta).c_str(), carpeta));
    }
    void TearDown() override { liberar(); }

    static void liberar()
    {
        CSistemaFicheros::cerrarTodo();
        liberarParametrosFichajes();
        liberarLocalizacion();
        destruirTablaBanderas();
        destruirTablaCamisetas();
        destruirTablaLogotipos();
    }

    // A new career of the default season; every report of the loaders is a fault of the content.
    void cargar(CTemporada& t)
    {
        CRegistroErrores informes;
        ASSERT_TRUE(t.cargar()) << t.getError();
        for (const std::string& texto : informes.textos())
            ADD_FAILURE() << "reported while loading: " << texto;
    }
};

TEST_F(ContenidoDefecto, UnaCarreraNuevaCargaSinInformesConSuBaseDeDatosValida)
{
    CTemporada t;
    cargar(t);
    EXPECT_EQ(t.getFechaInicio(), CFecha(1, 1, kAnio));
    EXPECT_FALSE(t.getModificarNombres());
    EXPECT_EQ(t.getParticipantes().size(), 18u);
    EXPECT_FALSE(t.getPaises().empty());

    CFicheroBaseDatos raiz;
    ASSERT_TRUE(raiz.leer(CTemporada::kRutaBaseDatos)) << raiz.getError();
    int hallazgos = 0;
    EXPECT_TRUE(raiz.getBaseDatos()->validar([&](const char* m) {
        ++hallazgos;
        ADD_FAILURE() << m;
    }));
    EXPECT_EQ(hallazgos, 0);
    // And the further check the game's start makes.
    EXPECT_EQ(raiz.getBaseDatos()->validarCarrera([&](const char* m) { ADD_FAILURE() << m; },
                  CParticipante::kMinimoCorredores),
        0);
    EXPECT_TRUE(t.comprobarBaseDatos()) << t.getError();
}

TEST_F(ContenidoDefecto, CadaPaisTieneSuBanderaYCadaEquipoSusCamisetas)
{
    CTemporada t;
    cargar(t);
    ASSERT_NE(getTablaBanderas(), nullptr);
    ASSERT_NE(getTablaCamisetas(), nullptr);
    ASSERT_NE(getTablaLogotipos(), nullptr);
    for (const CPais& p : t.getPaises())
        comprobarEntrada(getTablaBanderas()->getBandera(p.id), "flag of " + p.nombre);
    std::set<std::pair<int, int>> sitios;
    for (const auto& p : t.getParticipantes()) {
        const int id = p->getEquipo()->getId();
        for (int tipo = 0; tipo < 3; ++tipo)
            comprobarEntrada(getTablaCamisetas()->getCamiseta(id, tipo), std::string("jersey of ") + p->getNombre());
        const CEntradaTextura* e = getTablaCamisetas()->getCamiseta(id, 0);
        EXPECT_TRUE(sitios.insert({e->u, e->v}).second) << "two teams share a jersey";
    }
    EXPECT_GE(getTablaLogotipos()->numLogotipos(), 3);
    for (int i = 0; i < 10; ++i)
        comprobarEntrada(getTablaLogotipos()->getLogotipoAleatorio(), "a logo");
}

TEST_F(ContenidoDefecto, ElCalendarioEsUnaTemporadaDeFebreroAOctubre)
{
    CTemporada t;
    cargar(t);
    const ListaCarreras& carreras = t.getCarreras();
    ASSERT_GE(carreras.size(), 18u);
    ASSERT_LE(carreras.size(), 24u);

    // The race list is written in calendar order, as the career keeps it.
    const CNodoScript lista = leerScriptRuta(kRutaCarreras).getValor("LISTA_CARRERAS");
    ASSERT_EQ(lista.getNumElementos(), static_cast<int>(carreras.size()));
    for (int i = 0; i < lista.getNumElementos(); ++i) {
        const CNodoScript raiz = leerScriptRuta(lista.getElemento(i).getValor("FICHERO").getTexto());
        EXPECT_EQ(raiz.getValor("CARRERA").getValor("ID").getEntero(), carreras[static_cast<std::size_t>(i)]->getId())
            << "listed out of date order: " << lista.getElemento(i).getValor("FICHERO").getTexto();
    }

    std::set<int> ids;
    std::set<int> paises;
    for (const CPais& p : t.getPaises())
        paises.insert(p.id);
    std::map<int, int> porClase;
    for (std::size_t i = 0; i < carreras.size(); ++i) {
        const CCarrera& c = *carreras[i];
        SCOPED_TRACE(c.getNombre());
        EXPECT_TRUE(ids.insert(c.getId()).second) << "repeated race id " << c.getId();
        EXPECT_GT(std::strlen(c.getNombre()), 3u);
        EXPECT_TRUE(paises.count(c.getIdPais())) << "country " << c.getIdPais();
        EXPECT_EQ(c.getMaxEquipo(), CPredecision::kCorredoresEntrada);
        EXPECT_GE(c.numEtapas(), 1);
        ++porClase[c.getClase()];
        EXPECT_EQ(c.getFechaInicio()->getAnio(), kAnio);
        EXPECT_GE(c.getFechaInicio()->getMes(), 2);
        EXPECT_LE(c.getFechaFin()->getMes(), 10);
        if (i > 0) {
            EXPECT_FALSE(c.esAnterior(*carreras[i - 1]));
        }
        // The three grand tours carry their own leader's jerseys by id: three weeks of racing, one stage a day.
        const bool granVuelta = c.getId() == 13 || c.getId() == 14 || c.getId() == 15;
        EXPECT_EQ(granVuelta, c.getClase() == kGranVuelta);
        if (granVuelta) {
            EXPECT_EQ(c.numEtapas(), 21);
        }
        if (c.getClase() == kCopaMundo) {
            EXPECT_EQ(c.numEtapas(), 1);
        }
        // The race list shows the class as a category: "1.x" and "CM" (classes 0 to 4 and 10) are one-day races,
        // "2.x" and "GT" (5 to 9 and 11) stage races.
        const bool unDia = (c.getClase() >= 0 && c.getClase() <= 4) || c.getClase() == kCopaMundo;
        const bool porEtapas = (c.getClase() >= 5 && c.getClase() <= 9) || c.getClase() == kGranVuelta;
        EXPECT_TRUE(unDia || porEtapas) << "class " << c.getClase();
        EXPECT_EQ(unDia, c.numEtapas() == 1) << "class " << c.getClase() << " with " << c.numEtapas() << " stages";
    }
    // The career races one race a day: two races sharing a day would leave one of them its last stages only.
    for (std::size_t i = 0; i < carreras.size(); ++i)
        for (std::size_t k = i + 1; k < carreras.size(); ++k)
            EXPECT_TRUE(*carreras[i]->getFechaFin() < *carreras[k]->getFechaInicio() ||
                        *carreras[k]->getFechaFin() < *carreras[i]->getFechaInicio())
                << carreras[i]->getNombre() << " and " << carreras[k]->getNombre() << " share a day";
    EXPECT_EQ(porClase[kGranVuelta], 3);
    EXPECT_GE(porClase[kCopaMundo], 8);
    EXPECT_GE(porClase[kSemana], 5);
    // The grand tours in the order of their seasons: spring, summer, late summer.
    ASSERT_NE(buscarCarrera(carreras, 13), nullptr);
    EXPECT_TRUE(buscarCarrera(carreras, 13)->esAnterior(*buscarCarrera(carreras, 14)));
    EXPECT_TRUE(buscarCarrera(carreras, 14)->esAnterior(*buscarCarrera(carreras, 15)));
}

TEST_F(ContenidoDefecto, CadaEtapaVaDeSalidaAMetaConAlturasContinuas)
{
    CTemporada t;
    cargar(t);
    int etapas = 0, llanas = 0, montana = 0, cronos = 0, prologos = 0;
    std::set<std::string> cursos;
    for (const auto& carrera : t.getCarreras()) {
        const CCarrera& c = *carrera;
        for (int i = 0; i < c.numEtapas(); ++i) {
            SCOPED_TRACE(nombreEtapa(c, i));
            const CEtapa& e = *c.getEtapa(i);
            ++etapas;
            EXPECT_TRUE(e.getTipo() == 0 || e.getTipo() == 1 || e.getTipo() == 2) << "kind " << e.getTipo();
            // The 3D course the build lays out for the stage, one file per stage.
            const std::string curso = e.textoSimulador();
            EXPECT_EQ(curso.rfind("gfx/recorridos/", 0), 0u) << curso;
            EXPECT_TRUE(curso.size() > 4 && curso.compare(curso.size() - 4, 4, ".bin") == 0) << curso;
            EXPECT_TRUE(cursos.insert(curso).second) << curso << " named twice";
            EXPECT_GT(std::strlen(e.getOrigen()), 2u);
            EXPECT_GT(std::strlen(e.getDestino()), 2u);
            ASSERT_GE(e.numTramos(), 2);

            int puertos = 0, metas = 0, alturaMaxima = 0;
            int anteriorFin = 0, anteriorAltura = 0;
            for (int k = 0; k < e.numTramos(); ++k) {
                const CEventoRecorrido& tr = *e.getTramo(k);
                int inicio = 0, fin = 0, alturaInicio = 0, alturaFin = 0;
                tr.getKilometros(&inicio, &fin);
                tr.getAlturas(&alturaInicio, &alturaFin);
                EXPECT_GT(std::strlen(tr.getNombre()), 2u) << "event " << k;
                EXPECT_LT(inicio, fin) << "event " << k << " " << tr.getNombre();
                EXPECT_EQ(inicio, k == 0 ? 0 : anteriorFin) << "event " << k << " does not start where the last ended";
                if (k > 0) {
                    EXPECT_EQ(alturaInicio, anteriorAltura) << "event " << k << " " << tr.getNombre();
                }
                EXPECT_GE(alturaInicio, 0);
                EXPECT_LT(alturaFin, 3000);
                alturaMaxima = std::max({alturaMaxima, alturaInicio, alturaFin});
                anteriorFin = fin;
                anteriorAltura = alturaFin;
                const int tipo = tr.getTipo();
                if (tipo >= 1 && tipo <= 5) {
                    ++puertos;
                    // A climb goes up, at a gradient a road has.
                    const double pendiente = 100.0 * (alturaFin - alturaInicio) / (fin - inicio);
                    EXPECT_GE(pendiente, 3.0) << tr.getNombre();
                    EXPECT_LE(pendiente, 12.0) << tr.getNombre();
                }
                if (tipo == 6 || tipo == 7) {
                    EXPECT_LE(fin - inicio, 500) << "a sprint or finish is a short section: " << tr.getNombre();
                }
                if (tipo == 7) {
                    ++metas;
                    EXPECT_EQ(k, e.numTramos() - 1) << "the finish is the last event";
                }
            }
            EXPECT_EQ(metas, 1);
            EXPECT_EQ(e.getLongitud(), anteriorFin);
            const double km = e.getLongitud() / 1000.0;
            const int ultimo = e.numTramos() - 1;
            int alturaMeta = 0, alturaAntes = 0;
            e.getTramo(ultimo)->getAlturas(&alturaAntes, &alturaMeta);

            for (int k = 0; k < e.numAvituallamientos(); ++k) {
                EXPECT_GT(e.getAvituallamiento(k), 0);
                EXPECT_LT(e.getAvituallamiento(k), e.getLongitud());
            }
            for (int k = 0; k < e.numCronos(); ++k) {
                EXPECT_GT(e.getCrono(k), 0);
                EXPECT_LT(e.getCrono(k), e.getLongitud());
            }

            if (e.getTipo() == 2) {
                ++cronos;
                // Time trials are ridden in the valleys and on the plains, never along a mountain top.
                int salida = 0, fin = 0;
                e.getTramo(0)->getAlturas(&salida, &fin);
                EXPECT_LT(salida, 1200);
                // A prologue opens a stage race; every other time trial is 10 to 55 km.
                if (km < 10.0) {
                    ++prologos;
                    EXPECT_EQ(i, 0) << "a prologue inside a race";
                    EXPECT_GE(km, 5.0);
                } else {
                    EXPECT_LE(km, 55.0);
                }
            } else if (e.getTipo() == 1) {
                ++montana;
                EXPECT_GE(puertos, 2);
                EXPECT_LE(puertos, 5);
                // A finish at the highest point of a mountain stage is the top of a categorised climb.
                if (alturaMeta >= alturaMaxima - 5) {
                    const int tipo = e.getTramo(ultimo - 1)->getTipo();
                    EXPECT_TRUE(tipo >= 1 && tipo <= 5) << "summit finish without its climb";
                }
                EXPECT_GE(km, 120.0);
                EXPECT_LE(km, 230.0);
                EXPECT_GT(e.numAvituallamientos(), 0);
            } else {
                ++llanas;
                // A one-day classic may be longer than a stage.
                EXPECT_GE(km, 150.0);
                EXPECT_LE(km, c.numEtapas() == 1 ? 300.0 : 220.0);
                EXPECT_GT(e.numAvituallamientos(), 0);
            }
        }
    }
    EXPECT_GE(etapas, 100);
    EXPECT_GE(montana, 20);
    EXPECT_GE(llanas, 40);
    EXPECT_GE(cronos, 10);
    EXPECT_GE(prologos, 2);
}

TEST_F(ContenidoDefecto, LaTablaDeDecisionesAlineaACadaEquipoConSusCorredores)
{
    CTemporada t;
    cargar(t);
    const CPredecision tabla(CPredecision::kRuta);
    EXPECT_EQ(tabla.numBloques(), static_cast<int>(t.getParticipantes().size()));
    for (const auto& p : t.getParticipantes()) {
        const int idEquipo = p->getEquipo()->getId();
        SCOPED_TRACE("team " + std::to_string(idEquipo));
        // Every team races; the strongest do not take every race either.
        EXPECT_GE(tabla.numEntradas(idEquipo), 5);
        EXPECT_LT(tabla.numEntradas(idEquipo), static_cast<int>(t.getCarreras().size()));
        EXPECT_EQ(p->numCarreras(), tabla.numEntradas(idEquipo));
        std::vector<const CCarrera*> suyas;
        for (int i = 0; i < tabla.numEntradas(idEquipo); ++i) {
            const CPredecision::Entrada& e = *tabla.getEntrada(idEquipo, i);
            const CCarrera* carrera = buscarCarrera(t.getCarreras(), e[0]);
            ASSERT_NE(carrera, nullptr) << "race " << e[0];
            std::set<int> corredores;
            for (int k = 1; k <= CPredecision::kCorredoresEntrada; ++k) {
                EXPECT_TRUE(p->tieneCorredor(e[static_cast<std::size_t>(k)])) << "rider " << e[static_cast<std::size_t>(k)];
                corredores.insert(e[static_cast<std::size_t>(k)]);
            }
            EXPECT_EQ(corredores.size(), static_cast<std::size_t>(CPredecision::kCorredoresEntrada));
            // The career lines up exactly the riders of the table.
            const CAlineacion* alineacion = p->getAlineacion(e[0]);
            ASSERT_NE(alineacion, nullptr);
            ASSERT_EQ(alineacion->numCorredores(), CPredecision::kCorredoresEntrada);
            for (int k = 0; k < CPredecision::kCorredoresEntrada; ++k)
                EXPECT_EQ(alineacion->getCorredores()[static_cast<std::size_t>(k)]->getId(), e[static_cast<std::size_t>(k) + 1]);
            // A team rides one race at a time.
            for (const CCarrera* otra : suyas)
                EXPECT_TRUE(*otra->getFechaFin() < *carrera->getFechaInicio() ||
                            *carrera->getFechaFin() < *otra->getFechaInicio())
                    << carrera->getNombre() << " overlaps " << otra->getNombre();
            suyas.push_back(carrera);
        }
    }
    // Every race has a field.
    for (const auto& c : t.getCarreras()) {
        int equipos = 0;
        for (const auto& p : t.getParticipantes())
            equipos += p->getAlineacion(c->getId()) ? 1 : 0;
        EXPECT_GE(equipos, 8) << c->getNombre();
    }
}

// Travel costs of a team's season of entries: once per race for the transport, once per stage for the hotel.
long long costeViajes(const CParticipante& p, const CViajes& viajes, int transporte, int hotel)
{
    long long coste = 0;
    for (const CCarrera* c : p.getCarreras())
        coste += viajes.getCosteTransporte(transporte) + static_cast<long long>(c->numEtapas()) * viajes.getCosteHotel(hotel);
    return coste;
}

TEST_F(ContenidoDefecto, CadaEquipoAcabaConSaldoYUnoDescuidadoEnDeuda)
{
    CTemporada t;
    cargar(t);
    const CViajes viajes(leerScriptRuta(CViajes::kRuta));
    // Dearer travel rests the riders better.
    for (int k = 1; k < 3; ++k) {
        EXPECT_GT(viajes.getCosteTransporte(k), viajes.getCosteTransporte(k - 1));
        EXPECT_GT(viajes.getEnergiaTransporte(k), viajes.getEnergiaTransporte(k - 1));
    }
    for (int k = 1; k < 5; ++k) {
        EXPECT_GT(viajes.getCosteHotel(k), viajes.getCosteHotel(k - 1));
        EXPECT_GT(viajes.getEnergiaHotel(k), viajes.getEnergiaHotel(k - 1));
    }
    // With a computer team's season of races and no prize money at all: the charter plane and the best hotels,
    // which every entry starts with, leave every team money over once the year's salaries are paid, with a tenth of
    // them to spare for what signings and renewals add. A careless manager still goes under: two riders signed at
    // the largest salary an offer may name (a quarter's pay, a third of it each month) cost more in a year than
    // the team's whole budget.
    ASSERT_NE(getParametrosFichajes(), nullptr);
    const long long maximo = static_cast<long long>(getParametrosFichajes()->ofertaMaxima.toEntero());
    for (const auto& p : t.getParticipantes()) {
        SCOPED_TRACE(p->getNombre());
        const long long sueldos = 12LL * p->getEquipo()->getCosteSalarios();
        const long long margen = p->getPresupuesto() - sueldos;
        EXPECT_LT(costeViajes(*p, viajes, 0, 2), costeViajes(*p, viajes, 2, 4));
        EXPECT_LT(costeViajes(*p, viajes, 2, 4) + sueldos / 10, margen);
        EXPECT_GT(2 * 12 * (maximo / 3), p->getPresupuesto());
    }
}

TEST_F(ContenidoDefecto, LasReglasYLasUnidadesSeLeenComoSeEscribieron)
{
    CTemporada t;
    cargar(t);

    // The market's level tables, each with all its cells, banded as the records band them.
    const CParametrosFichajes* p = getParametrosFichajes();
    ASSERT_NE(p, nullptr);
    for (const CTablaNivelBonus* tabla : {&p->tablaOferta, &p->tablaMoral, &p->tablaClausula, &p->tablaSalarioMoral,
             &p->tablaSaldo, &p->tablaCorteOferta})
        EXPECT_TRUE(tabla->esValida());
    EXPECT_EQ(p->tablaOferta.valor(0, 0), 5);
    EXPECT_EQ(p->tablaOferta.valor(1, 1), 35);
    EXPECT_EQ(p->tablaOferta.valor(1000000, 5000000), 85);
    EXPECT_EQ(p->tablaMoral.valor(30), 15);
    EXPECT_EQ(p->tablaMoral.valor(31), 0);
    EXPECT_EQ(p->tablaMoral.valor(99), -10);
    EXPECT_EQ(p->tablaSaldo.valor(20, 1), 20000);
    EXPECT_EQ(p->tablaCorteOferta.valor(90), 80);
    EXPECT_GE(p->aniosMaximos, 1);

    // Money in euros, listed in thousands; distances in kilometres.
    const CLocalizacion* l = getLocalizacion();
    ASSERT_NE(l, nullptr);
    char texto[64];
    l->dineroATexto(2500000, texto, sizeof texto, true);
    EXPECT_STREQ(texto, "2.500.000 EUR");
    l->dineroAbreviadoATexto(61500, texto, sizeof texto);
    EXPECT_STREQ(texto, "61");
    l->distanciaATexto(187400, texto, sizeof texto, true);
    EXPECT_STREQ(texto, "187 km");
    EXPECT_GT(l->getIncremento(), 0);

    // A computer team's week rests the riders as much as it tires them at every age, and the winter break follows
    // the last race.
    const CEntrenamiento* e = t.getEntrenamiento();
    ASSERT_NE(e, nullptr);
    for (int edad : {20, 24, 28, 34}) {
        EXPECT_GE(e->getEnergia(edad, e->semanaPredefinida, 7), 0.0) << edad;
        EXPECT_GT(e->getForma(edad, e->semanaPredefinida, 7), 0.0) << edad;
    }
    EXPECT_LT(*t.getCarreras().back()->getFechaFin(), e->descansoInicio);
    EXPECT_LT(e->descansoInicio, e->descansoFinal);

    // Points for the first places only, falling with the place.
    const CPuntuaciones* puntos = t.getPuntuaciones();
    ASSERT_NE(puntos, nullptr);
    for (int tipo = 1; tipo <= 8; ++tipo) {
        EXPECT_GT(puntos->getPuntos(tipo, 0), 0) << tipo;
        for (int puesto = 1; puesto < 20; ++puesto)
            EXPECT_LE(puntos->getPuntos(tipo, puesto), puntos->getPuntos(tipo, puesto - 1)) << tipo;
    }
    EXPECT_GE(puntos->numPuestosCopaMundo(), 10);
}

TEST_F(ContenidoDefecto, LosTextosQueMuestraLaTemporadaEstanEnStrings)
{
    ASSERT_TRUE(CTablaTextos::cargar(RODALIA_INSTALL_DIR "/Strings.txt"));
    const char* const codigos[] = {"GANE", "DEDE", "FELI", "GANC", "NW99", "gMON", "gSPR", "gREG", "gEQP", "PETE",
        "NW00", "NW01", "NW02", "NW03", "NW04", "NW05", "NW06", "NW07", "NW08", "NW09", "NW10", "NW11", "NW12", "NW13",
        "NW14", "NW15", "NW16", "NW17", "NW18", "QUIE", "QUIF", "GAO2", "GAO3", "VGRA", "VPEQ", "VCLA", "ESCA", "CONT",
        "RODA", "SPRI", "NOPA", "ABAN"};
    for (const char* codigo : codigos) {
        const std::string texto = CTablaTextos::getTexto(codigoTexto(codigo));
        EXPECT_GT(texto.size(), 1u) << codigo;
        EXPECT_NE(texto[0], '?') << codigo;
        // News lines are formatted printf-style.
        EXPECT_EQ(texto.find('%'), std::string::npos) << codigo;
    }
    // The Monday's items for the offers a rider turned down: they must not read as a signing, or one Monday has him
    // joining every team that made him an offer.
    for (const char* codigo : {"NW07", "NW12"}) {
        std::string texto = CTablaTextos::getTexto(codigoTexto(codigo));
        std::transform(texto.begin(), texto.end(), texto.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_NE(texto.find("down"), std::string::npos) << codigo << ": " << texto;
        for (const char* firma : {"join", "sign", "agree", "accept"})
            EXPECT_EQ(texto.find(firma), std::string::npos) << codigo << ": " << texto;
    }
    CTablaTextos::liberar();
}

} // namespace

namespace {

// A rider's salary is a quarter's pay: each month costs a third of it (the team's monthly salaries). The captions
// beside a salary say so, and none calls it yearly.
TEST_F(ContenidoDefecto, ElSueldoSeMuestraPorTrimestre)
{
    const struct {
        const char* script;
        const char* caption;
    } casos[] = {
        {"dlgOferta.sb", "\"Salary a quarter\""},
        {"dlgFichaCorredor.sb", "\"Salary/qtr\""},
    };
    for (const auto& caso : casos) {
        std::ifstream f(std::string(RODALIA_INSTALL_DIR) + "/scripts/manager/" + caso.script, std::ios::binary);
        ASSERT_TRUE(f) << caso.script;
        const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_NE(texto.find(caso.caption), std::string::npos) << caso.script;
        EXPECT_EQ(texto.find("a year"), std::string::npos) << caso.script;
    }
}

} // namespace
