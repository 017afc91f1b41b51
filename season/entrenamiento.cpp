/*
 * Builds the training rules from a parsed script, checks a script for the values a career needs,
 * turns lists of day codes into summed rating changes for an age band, and saves and restores the
 * rest period. The script constructor checks nothing but the weekday codes, so comprobar is the
 * step that rejects an incomplete script. Only the two rest dates pass through a saved career; the
 * bands, the week and the over-training values come from the script.
 */
#include "season/entrenamiento.h"

#include "core/informe_error.h"
#include "season/campos_fichero.h"
#include "season/lectura_script.h"

namespace {

// Indexed by CodigoEntrenamiento, so the order must match the enum, with ENT_DESCANSO last.
const char* const kCodigos[NUM_CODIGOS_ENTRENAMIENTO] = {"FOND", "POTE", "SUBI", "SERI", "SESU", "DESC"};
// Script keys of the four age bands, in the order bandaDeEdad numbers them.
const char* const kBandas[CEntrenamiento::kNumBandas] = {
    "MENOS_DE_22", "ENTRE_22_Y_26", "ENTRE_27_Y_30", "MAS_DE_30"};

// Element c of the list becomes the value for day code c; only the first six elements are read.
void leerValores(const CNodoScript& lista, float (&valores)[NUM_CODIGOS_ENTRENAMIENTO])
{
    for (int c = 0; c < NUM_CODIGOS_ENTRENAMIENTO; ++c)
        valores[c] = static_cast<float>(lista.getElemento(c).getReal());
}

// Year first, so that the day is tested against the right month and year.
void leerFecha(const CNodoScript& lista, CFecha& fecha)
{
    // The list is day, month, year, so element 2 is the year.
    fecha.setAnio(lista.getElemento(2).getEntero());
    fecha.setMes(lista.getElemento(1).getEntero());
    fecha.setDia(lista.getElemento(0).getEntero());
}

} // namespace

// The bands and the over-training values already start at zero from their member initialisers. The
// week array has no initialiser, so this loop fills it.
CEntrenamiento::CEntrenamiento()
{
    for (int& d : semanaPredefinida)
        d = ENT_DESCANSO;
}

CEntrenamiento::CEntrenamiento(const CNodoScript& raiz) : CEntrenamiento()
{
    const CNodoScript predefinido = raiz.getValor("PREDEFINIDO");
    const CNodoScript semana = predefinido.getValor("ENTRENAMIENTO");
    for (int d = 0; d < kDiasSemana; ++d) {
        const char* texto = semana.getElemento(d).getTexto();
        // Only the first four characters are matched, so any word beginning with FOND gives
        // ENT_FONDO.
        const int codigo = codigoDeTexto(texto);
        if (codigo < 0)
            reportarErrorFormato("ENTRENAMIENTO PREDEFINIDO ABSURDO %s", texto);
        // An unknown day rests.
        semanaPredefinida[d] = codigo < 0 ? ENT_DESCANSO : codigo;
    }
    leerFecha(predefinido.getValor("DESCANSO_INICIO"), descansoInicio);
    leerFecha(predefinido.getValor("DESCANSO_FINAL"), descansoFinal);

    const CNodoScript petes = raiz.getValor("PETES");
    // The over-training values are read as integers. comprobar checks only that they are present
    // and are not lists.
    formaLimite = petes.getValor("FORMA_LIMITE").getEntero();
    numSemanas = petes.getValor("NUM_SEMANAS").getEntero();
    formaQuePierde = petes.getValor("FORMA_QUE_PIERDE").getEntero();
    energiaQuePierde = petes.getValor("ENERGIA_QUE_PIERDE").getEntero();

    // Band b is read from key kBandas[b], so bands_ follows the age order of bandaDeEdad.
    for (int b = 0; b < kNumBandas; ++b) {
        const CNodoScript nodo = raiz.getValor(kBandas[b]);
        Banda& banda = bandas_[b];
        banda.limite = static_cast<float>(nodo.getValor("LIMITE").getReal());
        leerValores(nodo.getValor("SUBIDA"), banda.subida);
        leerValores(nodo.getValor("LLANO"), banda.llano);
        leerValores(nodo.getValor("SPRINT"), banda.sprint);
        leerValores(nodo.getValor("DESCENSO"), banda.descenso);
        leerValores(nodo.getValor("CRONO"), banda.crono);
        leerValores(nodo.getValor("FORMA"), banda.forma);
        leerValores(nodo.getValor("ENERGIA"), banda.energia);
    }
}

bool CEntrenamiento::comprobar(const CNodoScript& raiz, std::string& motivo)
{
    // Records the key and the reason in motivo and yields false, so each check can return it
    // directly.
    const auto falta = [&](const std::string& clave, const char* razon) {
        motivo = clave + ": " + razon;
        return false;
    };
    if (raiz.esNulo())
        return falta("the script", "cannot be read");
    const CNodoScript predefinido = raiz.getValor("PREDEFINIDO");
    if (predefinido.getValor("ENTRENAMIENTO").getNumElementos() != kDiasSemana)
        return falta("PREDEFINIDO.ENTRENAMIENTO", "missing or not a list of seven days");
    for (const char* clave : {"DESCANSO_INICIO", "DESCANSO_FINAL"}) {
        const CNodoScript lista = predefinido.getValor(clave);
        const std::string nombre = std::string("PREDEFINIDO.") + clave;
        // Exactly three elements, in the day, month, year order that leerFecha reads.
        if (lista.getNumElementos() != CFecha::kEnterosTres)
            return falta(nombre, "missing or not three numbers (day month year)");
        // The date must be one a saved career reads back: the year in four digits, the day within its month.
        const std::int32_t e[CFecha::kEnterosTres] = {
            lista.getElemento(0).getEntero(), lista.getElemento(1).getEntero(), lista.getElemento(2).getEntero()};
        CFecha d;
        // The date is refused when desdeEnteros rejects it, and also when the stored day or month
        // comes back different from the script's.
        if (!d.desdeEnteros(e) || d.getDia() != e[0] || d.getMes() != e[1])
            return falta(nombre, "not a date (day month year, the year in four digits)");
    }
    const CNodoScript petes = raiz.getValor("PETES");
    // Each value is tested only for being present and not a list; its range is not checked.
    for (const char* clave : {"FORMA_LIMITE", "NUM_SEMANAS", "FORMA_QUE_PIERDE", "ENERGIA_QUE_PIERDE"})
        if (!petes.tieneClave(clave) || petes.getValor(clave).esLista())
            return falta(std::string("PETES.") + clave, "missing or not a number");
    for (const char* banda : kBandas) {
        const CNodoScript nodo = raiz.getValor(banda);
        if (!nodo.tieneClave("LIMITE") || nodo.getValor("LIMITE").esLista())
            return falta(std::string(banda) + ".LIMITE", "missing or not a number");
        // A band's lists are optional, but any list that is given must hold exactly six values.
        for (const char* lista : {"SUBIDA", "LLANO", "SPRINT", "DESCENSO", "CRONO", "FORMA", "ENERGIA"})
            if (nodo.tieneClave(lista) && nodo.getValor(lista).getNumElementos() != NUM_CODIGOS_ENTRENAMIENTO)
                return falta(std::string(banda) + "." + lista, "not a list of six values, one per day code");
    }
    return true;
}

int CEntrenamiento::codigoDeTexto(const char* texto)
{
    return buscarCodigo4(texto, kCodigos, NUM_CODIGOS_ENTRENAMIENTO);
}

int CEntrenamiento::bandaDeEdad(int edad)
{
    // Every age, negative ones included, maps to a band, so bands_ is never indexed outside its
    // four entries.
    if (edad < 22)
        return 0;
    if (edad <= 26)
        return 1;
    if (edad <= 30)
        return 2;
    return 3;
}

float CEntrenamiento::getLimite(int edad) const
{
    return bandas_[bandaDeEdad(edad)].limite;
}

// campo points at one of the Banda arrays, so all seven getters share this loop. For example,
// getSubida at age 25 with codes {ENT_FONDO, ENT_DESCANSO} sums bands_[1].subida[0] and
// bands_[1].subida[5].
double CEntrenamiento::sumar(int edad, const int* dias, int n, Campo campo) const
{
    const Banda& banda = bandas_[bandaDeEdad(edad)];
    double suma = 0.0;
    // A null dias sums nothing, and so does any n of 0 or less.
    for (int i = 0; dias && i < n; ++i) {
        const int c = dias[i];
        // A bad code is reported and skipped instead of indexing outside the array; the other
        // codes still count.
        if (c < 0 || c >= NUM_CODIGOS_ENTRENAMIENTO) {
            reportarErrorFormato("CODIGO DE ENTRENAMIENTO ABSURDO %d", c);
            continue;
        }
        suma += static_cast<double>((banda.*campo)[c]);
    }
    return suma;
}

double CEntrenamiento::getSubida(int edad, const int* dias, int n) const
{
    return sumar(edad, dias, n, &Banda::subida);
}

double CEntrenamiento::getLlano(int edad, const int* dias, int n) const
{
    return sumar(edad, dias, n, &Banda::llano);
}

double CEntrenamiento::getSprint(int edad, const int* dias, int n) const
{
    return sumar(edad, dias, n, &Banda::sprint);
}

double CEntrenamiento::getDescenso(int edad, const int* dias, int n) const
{
    return sumar(edad, dias, n, &Banda::descenso);
}

double CEntrenamiento::getCrono(int edad, const int* dias, int n) const
{
    return sumar(edad, dias, n, &Banda::crono);
}

double CEntrenamiento::getForma(int edad, const int* dias, int n) const
{
    return sumar(edad, dias, n, &Banda::forma);
}

double CEntrenamiento::getEnergia(int edad, const int* dias, int n) const
{
    return sumar(edad, dias, n, &Banda::energia);
}

void CEntrenamiento::avanzarTemporada()
{
    // Only the years move. Day and month stay the same, so the rest period keeps its place in the
    // calendar each season.
    descansoInicio.setAnio(sumaSaturada(descansoInicio.getAnio(), 1));
    descansoFinal.setAnio(sumaSaturada(descansoFinal.getAnio(), 1));
}

bool CEntrenamiento::guardar(CFichero& f) const
{
    // Start date first, then end date, the order cargar reads them back.
    return descansoInicio.escribirEnteros(f) && descansoFinal.escribirEnteros(f);
}

bool CEntrenamiento::cargar(CFichero& f)
{
    // Both dates are read into locals first, so a failure on the end date leaves the current rest
    // period untouched.
    CFecha inicio, fin;
    if (!inicio.leerEnteros(f)) {
        rechazarCampo("training", "rest start", "short or not a date");
        return false;
    }
    if (!fin.leerEnteros(f)) {
        rechazarCampo("training", "rest end", "short or not a date");
        return false;
    }
    descansoInicio = inicio;
    descansoFinal = fin;
    return true;
}
