/*
 * Loads the rider animations listed in the rider property file into one library, picks the
 * animation a rider should play from his state, and plays animations with queued transitions.
 * CAnimacionCiclista reads one file into an animated body plus five named objects.
 * CBibliotecaAnimaciones::cargar reads each listed file once, shares or copies it by loop flag,
 * and stores it beside its speed limits. animacionObjetivo maps slope, group speed, effort and
 * energy to an animation number. CReproductorAnimacion then runs a clock scaled by speed and steps
 * along a transition path only after a full lap.
 */
#include "race_scene/riders/biblioteca_animaciones.h"

#include <cmath>
#include <map>
#include <utility>

#include "core/aleatorio.h"
#include "core/propiedades.h"
#include "engine/nodo_geometria.h"
#include "engine/pista_animacion.h"

namespace {

// The first plain object of the node with that name (any case); an empty holder when there is none.
CPtrContado<CObjeto3D> objetoLlamado(const CNodoGeometria& nodo, const char* nombre)
{
    for (int i = 0; i < nodo.getNumObjetos(); ++i)
        if (nodo.getObjeto(i)->tieneNombre(nombre))
            return nodo.getObjeto(i);
    return CPtrContado<CObjeto3D>();
}

} // namespace

// ---- CAnimacionCiclista

bool CAnimacionCiclista::cargar(const char* carpeta, const char* fichero, std::string& error)
{
    // Folder and file joined only for the error messages; null parts count as empty.
    const std::string nombre = std::string(carpeta != nullptr ? carpeta : "") + (fichero != nullptr ? fichero : "");
    CNodoGeometria nodo;
    if (!nodo.cargar(carpeta, fichero, true)) {
        error = "animation file \"" + nombre + "\" does not load";
        return false;
    }
    if (nodo.getNumModelos() < 1) {
        error = "animation file \"" + nombre + "\" has no animated body";
        return false;
    }
    // The body is the file's first animated model.
    cuerpo = nodo.getModeloAnimado(0);
    // Each entry binds a member by reference so the loop fills it in place; the first missing
    // object names itself in the error and stops the load, leaving the parts found before it
    // assigned.
    const struct {
        CPtrContado<CObjeto3D>& destino;
        const char* nombre;
    } partes[] = {{cabeza, kNombreCabeza}, {bielas, kNombreBielas}, {cuadro, kNombreCuadro},
        {ruedaDelantera, kNombreRuedaDelantera}, {ruedaTrasera, kNombreRuedaTrasera}};
    for (const auto& p : partes) {
        p.destino = objetoLlamado(nodo, p.nombre);
        if (!p.destino) {
            error = "animation file \"" + nombre + "\" lacks the object \"" + p.nombre + "\"";
            return false;
        }
    }
    return true;
}

CAnimacionCiclista CAnimacionCiclista::copiaConBucle(bool bucle) const
{
    // New objects with tracks of their own: the loop flag lives in the track, which copies would share.
    auto propia = [bucle](auto* copia) {
        // A copy without a track only has its loop flag set.
        if (const CPistaAnimacion* pista = copia->getPista())
            copia->setPista(new CPistaAnimacion(*pista));
        copia->setBucle(bucle);
        return copia;
    };
    CAnimacionCiclista c;
    // Parts empty in the source stay empty in the copy.
    if (cuerpo)
        c.cuerpo = CPtrContado<CModeloAnimado3D>(propia(new CModeloAnimado3D(*cuerpo)));
    const struct {
        const CPtrContado<CObjeto3D>& origen;
        CPtrContado<CObjeto3D>& destino;
    } partes[] = {{cabeza, c.cabeza}, {bielas, c.bielas}, {cuadro, c.cuadro}, {ruedaDelantera, c.ruedaDelantera},
        {ruedaTrasera, c.ruedaTrasera}};
    for (const auto& p : partes)
        if (p.origen)
            p.destino = CPtrContado<CObjeto3D>(propia(new CObjeto3D(*p.origen)));
    return c;
}

void CAnimacionCiclista::setBucle(bool bucle)
{
    // The body is cast to its base type so all six fit one list; unloaded parts are skipped.
    for (CObjeto3D* o : {static_cast<CObjeto3D*>(cuerpo.get()), cabeza.get(), bielas.get(), cuadro.get(),
             ruedaDelantera.get(), ruedaTrasera.get()})
        if (o != nullptr)
            o->setBucle(bucle);
}

// ---- CBibliotecaAnimaciones

CBibliotecaAnimaciones& CBibliotecaAnimaciones::getInstancia()
{
    // One library per process, built on first use.
    static CBibliotecaAnimaciones biblioteca;
    return biblioteca;
}

bool CBibliotecaAnimaciones::fallar(std::string error)
{
    // Stores the message and returns false, so callers can write return fallar(...).
    error_ = std::move(error);
    return false;
}

void CBibliotecaAnimaciones::liberar()
{
    animaciones_.clear();
    velocidades_.clear();
}

void CBibliotecaAnimaciones::agregar(const CAnimacionCiclista& animacion, const CVelocidadAnimacion& velocidad)
{
    animaciones_.push_back(animacion);
    velocidades_.push_back(velocidad);
}

bool CBibliotecaAnimaciones::cargar(CFicheroPropiedades& propiedades)
{
    // The guard clears the property file's error state on every way out, each early return
    // included.
    struct LimpiarAlSalir {
        CFicheroPropiedades& p;
        ~LimpiarAlSalir() { p.limpiarError(); }
    } limpiar{propiedades};
    propiedades.limpiarError();
    // Earlier entries and error are dropped first, so a failed load keeps only the entries added
    // before the failure.
    liberar();
    error_.clear();
    const CNodoPropiedades* raiz = propiedades.getRaiz();
    // getHijo is reached only after tieneHijo has confirmed the child.
    if (!raiz->tieneHijo("Definiciones") || !raiz->getHijo("Definiciones")->tieneHijo("Animaciones"))
        return fallar("the rider file has no section \"Definiciones\" / \"Animaciones\"");
    const CNodoPropiedades* seccion = raiz->getHijo("Definiciones")->getHijo("Animaciones");
    for (const char* clave : {"Path", "LODsCiclista"})
        if (!seccion->tieneClave(clave))
            return fallar(std::string("the animations section lacks the key \"") + clave + "\"");
    const std::string carpeta = seccion->getTexto("Path");
    const std::string modelos = seccion->getTexto("LODsCiclista");
    if (!getTablaRecursos3D()->cargar(carpeta.c_str(), modelos.c_str()))
        return fallar("the body model table \"" + carpeta + modelos + "\" does not load");
    // Each file is read once however many entries name it: the entries after the first share what it read.
    // By file and loop flag: an entry that loops otherwise gets objects of its own, its keyframes still shared.
    std::map<std::pair<std::string, bool>, std::size_t> leidas;
    // Entries are appended in section order, so an entry's library index is its position among the
    // section's children; leidas maps (file, loop flag) to the first entry holding that pair.
    for (const CNodoPropiedades* hijo : seccion->hijos()) {
        if (!hijo->tieneClave("Anim"))
            return fallar(std::string("the animation \"") + hijo->getNombre() + "\" lacks the key \"Anim\"");
        const std::string fichero = hijo->getTexto("Anim");
        // An entry loops unless its Transicion key is exactly "true"; a missing key or any other
        // text means looping.
        const bool bucle = !(hijo->tieneClave("Transicion") && std::string(hijo->getTexto("Transicion")) == "true");
        CAnimacionCiclista animacion;
        // Example: A and B name walk.anim looping and C names it with Transicion true; A loads the
        // file and records index 0, B reuses entry 0, and C gets copiaConBucle(false) and records
        // index 2.
        if (const auto igual = leidas.find({fichero, bucle}); igual != leidas.end()) {
            animacion = animaciones_[igual->second];
        } else if (const auto otra = leidas.find({fichero, !bucle}); otra != leidas.end()) {
            animacion = animaciones_[otra->second].copiaConBucle(bucle);
            leidas.emplace(std::pair{fichero, bucle}, animaciones_.size());
        } else {
            std::string error;
            if (!animacion.cargar(carpeta.c_str(), fichero.c_str(), error))
                return fallar(std::string("animation \"") + hijo->getNombre() + "\": " + error);
            // Only a non-looping entry has its flag changed after loading.
            if (!bucle)
                animacion.setBucle(false);
            leidas.emplace(std::pair{fichero, bucle}, animaciones_.size());
        }
        // Keys left out keep CVelocidadAnimacion's defaults.
        CVelocidadAnimacion velocidad;
        if (hijo->tieneClave("Velocidad"))
            velocidad.setVelocidad(hijo->getReal("Velocidad"));
        if (hijo->tieneClave("MaxVelocidad"))
            velocidad.setMaxVelocidad(hijo->getReal("MaxVelocidad"));
        if (hijo->tieneClave("MinVelocidad"))
            velocidad.setMinVelocidad(hijo->getReal("MinVelocidad"));
        // The playback rate divides by it.
        if (!(velocidad.Velocidad > 0.0f) || !std::isfinite(velocidad.Velocidad))
            return fallar(std::string("animation \"") + hijo->getNombre() + "\": \"Velocidad\" is not above 0");
        // The animation and its speed limits go into two parallel vectors at the same index.
        agregar(animacion, velocidad);
    }
    // The choice rule asks for each of its animations by number; without them every rider would stay in the first.
    if (numAnimaciones() < kAnimacionesElegibles)
        return fallar("the rider file lists " + std::to_string(numAnimaciones()) + " animations; the riders need " +
            std::to_string(kAnimacionesElegibles) + " (flat, climbing seated and standing, changes of position and "
            "downhill)");
    return true;
}

// ---- the choice

float energiaRestante(const CInstantaneaCiclista& instantanea)
{
    // Fatigue 30 leaves 70.
    return 100.0f - instantanea.cansancio;
}

int animacionObjetivo(const CInstantaneaCiclista& s, const TUmbralesEstado& u)
{
    const float g = s.pendiente;
    const float v = s.velocidadGrupo;
    const float e = s.esfuerzo;
    const float p = energiaRestante(s);
    // A rider counts as spent only when his effort is below muchoEsfuerzo and his energy is below
    // cansado together.
    const bool esfuerzoBajo = e < u.muchoEsfuerzo;
    const bool cansado = p < u.cansado;
    const bool rendido = esfuerzoBajo && cansado;
    // A group speed equal to velocidadNormal counts as slow.
    const bool lento = v <= u.velocidadNormal;
    // Slope bands are tested in order: any downhill gives 10; up to pocaPendiente, 1 or 0; up to
    // muchaPendiente, 4 or 5 at speed, else 2 or 3 with low effort and 6 or 7 with high; steeper,
    // 7 or 6. Example: slope 5 between thresholds 2 and 8, slow, low effort and tired gives 3.
    if (g < 0.0f)
        return 10;
    if (g <= u.pocaPendiente)
        return lento || rendido ? 1 : 0;
    if (g <= u.muchaPendiente) {
        if (!lento)
            return rendido ? 5 : 4;
        if (esfuerzoBajo)
            return cansado ? 3 : 2;
        return cansado ? 7 : 6;
    }
    if (!lento)
        return 7;
    return rendido ? 7 : 6;
}

std::uint32_t siguienteAleatorioMinimo(std::uint32_t& estado)
{
    // The state is reduced modulo kModulo to seed a fresh generator, and its one value becomes
    // both the new state and the result.
    CSemillaAleatoria generador(std::int32_t(estado % std::uint32_t(CSemillaAleatoria::kModulo)));
    estado = std::uint32_t(generador.siguiente());
    return estado;
}

// ---- CReproductorAnimacion

void CReproductorAnimacion::iniciar(int i, int duracion, std::uint32_t& estadoAleatorio)
{
    actual_ = i;
    siguienteAleatorioMinimo(estadoAleatorio);
    // A random start inside the animation: duration 1000 and new state 123456 give 456; a zero or
    // negative duration starts at 0.
    tiempo_ = duracion > 0 ? estadoAleatorio % std::uint32_t(duracion) : 0;
    vueltas_ = 0;
    // Any pending transition path is dropped.
    cola_.clear();
}

void CReproductorAnimacion::fijar(int i)
{
    cola_.clear();
    actual_ = i;
    tiempo_ = 0;
    vueltas_ = 0;
}

CReproductorAnimacion::Eleccion CReproductorAnimacion::elegir(int t, const CGrafoTransiciones& grafo)
{
    // The target is compared with where the queue ends, so a target already playing or already
    // queued costs nothing.
    const int ultima = cola_.empty() ? actual_ : cola_.back();
    if (t == ultima)
        return Eleccion::Igual;
    std::deque<int> ruta;
    // A found path replaces the whole queue; with no path the target starts at once from its
    // beginning.
    if (grafo.getCamino(actual_, t, ruta)) {
        cola_ = std::move(ruta);
        return Eleccion::Ruta;
    }
    fijar(t);
    return Eleccion::Fijada;
}

int CReproductorAnimacion::avanzar(unsigned dt, float velocidad, const CVelocidadAnimacion& limites, int duracion,
    float clavesPorSegundo, std::uint32_t numClaves)
{
    // Example: speed 10 gives 360, inside limits 100 to 500; with Velocidad 2 and dt 20 the clock
    // moves 360 / 2 * 20 = 3600.
    float k = velocidad * 36.0f;
    if (k > limites.MaxVelocidad)
        k = limites.MaxVelocidad;
    else if (k < limites.MinVelocidad)
        k = limites.MinVelocidad;
    const float paso = std::trunc(k / limites.Velocidad * float(dt));
    // A negative or unbounded step (limits read from a file) leaves the clock where it is.
    if (paso > 0.0f && paso < 4.0e9f)
        tiempo_ += std::uint32_t(paso);
    // At most one lap is taken off per call, and each lap taken off is counted in vueltas_.
    if (duracion > 0 && tiempo_ >= std::uint32_t(duracion)) {
        tiempo_ -= std::uint32_t(duracion);
        ++vueltas_;
    }
    // With nothing queued the clock just runs; -1 means the animation did not change.
    if (cola_.empty() || numClaves == 0)
        return -1;
    // A switch needs at least one full lap and a keyframe index that is a multiple of numClaves;
    // just after a wrap a small tiempo_ gives keyframe 0, which always passes, e.g. 30 keys per
    // second at tiempo_ 20 gives trunc(0.6) = 0.
    const double clave = std::trunc(double(clavesPorSegundo) * double(tiempo_) * 0.001);
    if (!(clave >= 0.0) || std::fmod(clave, double(numClaves)) != 0.0 || vueltas_ == 0)
        return -1;
    // The next queued animation starts from 0 and is returned; the rest of the path waits for
    // later laps.
    actual_ = cola_.front();
    cola_.pop_front();
    tiempo_ = 0;
    vueltas_ = 0;
    return actual_;
}
