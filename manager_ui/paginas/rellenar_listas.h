#pragma once
// Fillers shared by the manager screens: riders, races, teams, history and database records written into a
// multi-column list in one fixed column layout per kind (the screen scripts' lists are laid out for them), and a
// stage's altitude profile drawn into a profile graph.
#include <string>

#include "gui/param_controles.h"

class CCarrera;
class CControlGrafico;
class CCorredor;
class CCorredorBD;
class CDirectorBD;
class CEquipoTemporada;
class CEtapa;
class GrafPerfil;
class Multilista;
struct CTrayectoriaBD;

namespace rellenar {
// Icons of the manager's control art.
constexpr const char* kImagenControles = "gfx/controles/Controles_0000.tga";
constexpr const char* kImagenIconosPerfil = "gfx/controles/icos_perfil_big.bmp";
constexpr const char* kImagenInterfaz = "gfx/controles/interface02.tga";
constexpr const char* kFuentePerfil = "ocr10.dat";
constexpr int kNumColumnasCorredor = 19;
constexpr int kAltitudMinima = -300;
constexpr int kAltitudMaxima = 3500;

CInfoImagen iconoFila();
// States 0, 1 and 2; any other state shows the resting icon.
CInfoImagen iconoEstado(int estado);
// The flag of that country; an empty picture when the flags table has none.
CInfoImagen iconoBandera(int idPais);
// Column 4 of the race list; "" for a class without a text.
const char* textoClase(int clase);
} // namespace rellenar

// Empties the list, then one row per rider (null riders are skipped). False without a list.
bool rellenarListaCorredores(CCorredor* const* corredores, int numero, Multilista* lista);
// False when either list is missing, the row does not exist, or the destination already holds that rider.
bool copiarFilaCorredor(const Multilista* origen, int fila, Multilista* destino);
void agregarFilaMercado(const CCorredor* corredor, Multilista* lista);
void agregarFilaCorredorCorta(const CCorredor* corredor, Multilista* lista);
void agregarFilaEquipo(const CEquipoTemporada* equipo, Multilista* lista);
bool rellenarListaCarreras(CCarrera* const* carreras, int numero, Multilista* lista);
void agregarFilaTrayectoria(const CTrayectoriaBD& trayectoria, Multilista* lista);
void agregarFilaRegistroBD(const CCorredorBD* corredor, Multilista* lista);
void agregarFilaRegistroBD(const CDirectorBD* director, Multilista* lista);
// An amount of money as the career's locale writes it; the plain number without a locale.
std::string textoDinero(int importe);
// A sponsor's logo drawn at random from the logos table into the picture; nothing without either.
void mostrarLogotipoAleatorio(CControlGrafico* publi);
// False without a graph or a stage.
bool dibujarPerfilEtapa(const CEtapa* etapa, GrafPerfil* grafico);
